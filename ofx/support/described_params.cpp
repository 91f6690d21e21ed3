#include "ofx/support/described_params.h"

#include <map>
#include <mutex>
#include <utility>

namespace OFX::Private {
namespace {

std::mutex table_mutex;
std::map<std::pair<const PluginFactory*, ContextEnum>, std::shared_ptr<const ParamNames>> table;

thread_local std::shared_ptr<const ParamNames> creating;

}  // namespace

void remember_params(const PluginFactory* factory, ContextEnum context, ParamNames names) {
  auto shared = std::make_shared<const ParamNames>(std::move(names));
  std::lock_guard lock(table_mutex);
  table[{factory, context}] = std::move(shared);
}

std::shared_ptr<const ParamNames> described_params(const PluginFactory* factory, ContextEnum context) {
  std::lock_guard lock(table_mutex);
  auto it = table.find({factory, context});
  return it == table.end() ? nullptr : it->second;
}

void forget_params(const PluginFactory* factory) {
  std::lock_guard lock(table_mutex);
  std::erase_if(table, [factory](const auto& entry) { return entry.first.first == factory; });
}

InstanceCreation::InstanceCreation(std::shared_ptr<const ParamNames> names)
    : previous_(std::exchange(creating, std::move(names))) {}

InstanceCreation::~InstanceCreation() { creating = std::move(previous_); }

std::shared_ptr<const ParamNames> InstanceCreation::current() { return creating; }

}  // namespace OFX::Private
