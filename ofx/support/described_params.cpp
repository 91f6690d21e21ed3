/*
 * Keeps parameter names by factory and context in a table guarded by one mutex, and points each
 * thread at the instance creation it is running. Lists are shared and const, so one handed out by
 * `described_params` outlives `forget_params` and can be read without the lock.
 */
#include "ofx/support/described_params.h"

#include <map>
#include <mutex>
#include <utility>

namespace OFX::Private {
namespace {

std::mutex table_mutex;
std::map<std::pair<const PluginFactory*, ContextEnum>, std::shared_ptr<const ParamNames>> table;

// A plain pointer: a thread_local with a destructor would register a thread-exit handler that
// keeps the library mapped after the host unloads it.
thread_local const InstanceCreation* creating = nullptr;

}  // namespace

void remember_params(const PluginFactory* factory, ContextEnum context, ParamNames names) {
  auto shared = std::make_shared<const ParamNames>(std::move(names));
  std::lock_guard lock(table_mutex);
  // Describing the same context again replaces the list.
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

// `names_` is set before `this` is published. Nested creations restore the outer one, so they must
// end in reverse order on the same thread.
InstanceCreation::InstanceCreation(std::shared_ptr<const ParamNames> names)
    : names_(std::move(names)), previous_(std::exchange(creating, this)) {}

InstanceCreation::~InstanceCreation() { creating = previous_; }

std::shared_ptr<const ParamNames> InstanceCreation::current() { return creating ? creating->names_ : nullptr; }

}  // namespace OFX::Private
