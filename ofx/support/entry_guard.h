#pragma once
// The one place where C++ exceptions stop: every function the host calls runs its body through
// guarded(), so no exception ever unwinds into the host.

#include <new>

#include "ofx/api/ofxCore.h"
#include "ofx/support/status.h"

namespace OFX::Private {

template <typename Body>
OfxStatus guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const Exception::Suite& e) {
    return e.status();
  } catch (const std::bad_alloc&) {
    return kOfxStatErrMemory;
  } catch (...) {
    return kOfxStatFailed;
  }
}

}  // namespace OFX::Private
