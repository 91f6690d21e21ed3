/*
 * Keeps one unowned observer pointer per thread; putting back the returned previous one lets
 * installations nest.
 */
#include "gpu/dispatch_observer.h"

namespace velumbra::impl {

namespace {
thread_local DispatchObserver* current_observer = nullptr;
}

DispatchObserver* dispatch_observer() { return current_observer; }

DispatchObserver* set_dispatch_observer(DispatchObserver* observer) {
  DispatchObserver* previous = current_observer;
  current_observer = observer;
  return previous;
}

}  // namespace velumbra::impl
