#pragma once
// The seam through which tests watch dispatches: while an observer is installed on a thread,
// every Function::execute on that thread goes to it instead of straight to the device. The
// observer decides whether the dispatch still runs (see gpu/testing/dispatch_recorder.h).

#include <functional>

#include "gpu/function.h"

namespace velumbra::impl {

class DispatchObserver {
 public:
  // `run` dispatches on the device with the encode function it is given.
  virtual void dispatch(const Function& function, const EncodeFunction& encode,
                        const std::function<void(const EncodeFunction&)>& run) = 0;

 protected:
  ~DispatchObserver() = default;
};

// The observer of the calling thread, or null. Installing returns the previous one.
DispatchObserver* dispatch_observer();
DispatchObserver* set_dispatch_observer(DispatchObserver* observer);

}  // namespace velumbra::impl
