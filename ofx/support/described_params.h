#pragma once
// The parameter names each plug-in declared per context, remembered from describe-in-context.
// An instance has exactly the parameters of its context's description, so the instance answers
// paramExists from this list instead of asking the host to look up names it may not have, which
// strict hosts report as misuse. Without a description in this process (a host that caches
// descriptions), the instance asks the host.

#include <memory>
#include <set>
#include <string>

#include "ofx/support/enums.h"

namespace OFX {
class PluginFactory;
}

namespace OFX::Private {

using ParamNames = std::set<std::string>;

void remember_params(const PluginFactory* factory, ContextEnum context, ParamNames names);
std::shared_ptr<const ParamNames> described_params(const PluginFactory* factory, ContextEnum context);
// Forgets a plug-in's descriptions when it is unloaded: the next host describes it anew.
void forget_params(const PluginFactory* factory);

// Makes the names of the instance under construction on this thread available to its ParamSet,
// for the scope of one create-instance action.
class InstanceCreation {
 public:
  explicit InstanceCreation(std::shared_ptr<const ParamNames> names);
  ~InstanceCreation();
  InstanceCreation(const InstanceCreation&) = delete;
  InstanceCreation& operator=(const InstanceCreation&) = delete;

  // The names of the instance being created on this thread, or null.
  static std::shared_ptr<const ParamNames> current();

 private:
  std::shared_ptr<const ParamNames> names_;
  const InstanceCreation* previous_;
};

}  // namespace OFX::Private
