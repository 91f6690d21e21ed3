#pragma once
// Everything a plug-in written on the support library includes.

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
