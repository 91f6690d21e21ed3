#pragma once
// Everything a plug-in written on the support library includes.
//
// A plug-in module:
//   - defines OFX::Plugin::getPluginIDs and appends one long-lived factory per effect, a class
//     derived from OFX::PluginFactoryHelper<Factory> (identifier, major, minor);
//   - describes the effect in Factory::describe and its clips and parameters in
//     Factory::describeInContext, through OFX::ImageEffectDescriptor;
//   - returns a new OFX::ImageEffect subclass from Factory::createInstance; the library owns it
//     from then on and deletes it in the destroy action;
//   - is built with velumbra_ofx_bundle() and links ofx_support, which exports the two OpenFX
//     entry points and nothing else.
// Exceptions may leave any virtual the library calls: Exception::Suite becomes its status,
// std::bad_alloc kOfxStatErrMemory, anything else kOfxStatFailed. None reaches the host.

#include "ofx/support/arguments.h"
#include "ofx/support/clip.h"
#include "ofx/support/enums.h"
#include "ofx/support/host_description.h"
#include "ofx/support/image_effect.h"
#include "ofx/support/image_effect_descriptor.h"
#include "ofx/support/image_processor.h"
#include "ofx/support/interact.h"
#include "ofx/support/log.h"
#include "ofx/support/param.h"
#include "ofx/support/param_descriptor.h"
#include "ofx/support/plugin_factory.h"
#include "ofx/support/setters.h"
#include "ofx/support/status.h"
