// The memory suite: general memory the host tracks, so a stray or double free is caught.

#include "tools/host/host.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

OfxStatus memoryAlloc(void* /*handle*/, size_t bytes, void** data) {
  Host* host = Host::current();
  if (!host) return kOfxStatErrBadHandle;
  if (!data) {
    host->record(Misuse{"memoryAlloc", kOfxStatErrValue, "memory", "", "null result pointer"});
    return kOfxStatErrValue;
  }
  *data = host->allocate(bytes);
  return *data ? kOfxStatOK : kOfxStatErrMemory;
}

OfxStatus memoryFree(void* data) {
  Host* host = Host::current();
  if (!host) return kOfxStatErrBadHandle;
  if (!host->release(data)) {
    host->record(Misuse{"memoryFree", kOfxStatErrBadHandle, "memory", "", "not memory of memoryAlloc, or freed twice"});
    return kOfxStatErrBadHandle;
  }
  return kOfxStatOK;
}

const OfxMemorySuiteV1 suite = {memoryAlloc, memoryFree};

}  // namespace

const OfxMemorySuiteV1* memory_suite() { return &suite; }

}  // namespace velumbra::host
