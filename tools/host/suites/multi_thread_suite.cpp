// The multi-thread suite: worker threads per call and recursive mutexes.

#include <mutex>
#include <thread>
#include <vector>

#include "tools/host/host.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// Which worker of a multiThread call this thread is; the API asks without a handle.
thread_local unsigned int worker_index = 0;
// Tells worker 0 from a thread that is no worker, since worker_index is 0 for both. It also makes
// nested multiThread calls run serially.
thread_local bool is_worker = false;

// A recursive mutex cannot be asked whether it is locked, so held keeps the count that mutexUnLock
// and mutexDestroy test. Being recursive, it lets one thread lock several times, with one unlock
// owed for each.
struct Mutex : SuiteObject {
  std::recursive_mutex mutex;
  int held = 0;  // locks taken through the suite and not yet released
};

OfxStatus multiThread(OfxThreadFunctionV1 function, unsigned int count, void* argument) {
  if (!function) return kOfxStatErrValue;
  // A count of zero still runs the function once, as index 0 of 1.
  if (count == 0) count = 1;
  // A worker that asks for more threads runs them itself, one after the other, as hosts do.
  if (is_worker || count == 1) {
    // The caller may itself be a worker, say index 2 of 4. The loop overwrites its index, so both
    // thread-locals are put back afterwards; otherwise multiThreadIndex would give a wrong answer
    // for the rest of its work.
    const unsigned int saved = worker_index;
    const bool saved_worker = is_worker;
    for (unsigned int i = 0; i < count; ++i) {
      worker_index = i;
      is_worker = true;
      function(i, count, argument);
    }
    worker_index = saved;
    is_worker = saved_worker;
    return kOfxStatOK;
  }
  std::vector<std::jthread> threads;
  threads.reserve(count);
  for (unsigned int i = 0; i < count; ++i)
    threads.emplace_back([=] {
      worker_index = i;
      is_worker = true;
      function(i, count, argument);
    });
  return kOfxStatOK;  // the jthreads join here
}

// hardware_concurrency may return 0 when the number is unknown; the maximum turns that into 1, so
// callers can divide work by the result.
OfxStatus multiThreadNumCPUs(unsigned int* count) {
  if (!count) return kOfxStatErrValue;
  *count = std::max(1u, std::thread::hardware_concurrency());
  return kOfxStatOK;
}

OfxStatus multiThreadIndex(unsigned int* index) {
  if (!index) return kOfxStatErrValue;
  *index = is_worker ? worker_index : 0;
  return kOfxStatOK;
}

int multiThreadIsSpawnedThread() { return is_worker ? 1 : 0; }

Mutex* mutex_of(OfxMutexHandle handle, const char* function) {
  Host* host = Host::current();
  return host ? host->lookup<Mutex>(handle, HandleKind::mutex, function) : nullptr;
}

// The new mutex starts out locked the given number of times by the calling thread, which therefore
// owes as many unlocks. A negative number locks nothing and counts as zero.
OfxStatus mutexCreate(OfxMutexHandle* handle, int locks) {
  Host* host = Host::current();
  if (!host || !handle) return kOfxStatErrValue;
  auto mutex = std::make_unique<Mutex>();
  for (int i = 0; i < locks; ++i) mutex->mutex.lock();
  mutex->held = std::max(0, locks);
  // The address is taken before the move, because the unique_ptr is empty once ownership has gone
  // to the host.
  const void* address = mutex.get();
  *handle = static_cast<OfxMutexHandle>(host->adopt(std::move(mutex), address, HandleKind::mutex));
  return kOfxStatOK;
}

OfxStatus mutexDestroy(const OfxMutexHandle handle) {
  Host* host = Host::current();
  Mutex* mutex = mutex_of(handle, "mutexDestroy");
  if (!mutex) return kOfxStatErrBadHandle;
  if (mutex->held > 0) {
    host->record(Misuse{"mutexDestroy", kOfxStatErrBadHandle, "mutex", "", "destroyed while locked"});
    while (mutex->held-- > 0) mutex->mutex.unlock();
  }
  host->destroy(handle, HandleKind::mutex);
  return kOfxStatOK;
}

OfxStatus mutexLock(const OfxMutexHandle handle) {
  Mutex* mutex = mutex_of(handle, "mutexLock");
  if (!mutex) return kOfxStatErrBadHandle;
  mutex->mutex.lock();
  // Counted after the lock is taken, so the increment happens under the mutex.
  ++mutex->held;
  return kOfxStatOK;
}

OfxStatus mutexUnLock(const OfxMutexHandle handle) {
  Mutex* mutex = mutex_of(handle, "mutexUnLock");
  if (!mutex) return kOfxStatErrBadHandle;
  if (mutex->held == 0) {
    Host::current()->record(Misuse{"mutexUnLock", kOfxStatErrBadHandle, "mutex", "", "unlocked while not locked"});
    return kOfxStatErrBadHandle;
  }
  // Lowered before the unlock, while the mutex still guards the count from the next thread to lock
  // it.
  --mutex->held;
  mutex->mutex.unlock();
  return kOfxStatOK;
}

OfxStatus mutexTryLock(const OfxMutexHandle handle) {
  Mutex* mutex = mutex_of(handle, "mutexTryLock");
  if (!mutex) return kOfxStatErrBadHandle;
  // A lock held by another thread gives kOfxStatFailed, which is a normal answer and is not
  // recorded as misuse.
  if (!mutex->mutex.try_lock()) return kOfxStatFailed;
  ++mutex->held;
  return kOfxStatOK;
}

const OfxMultiThreadSuiteV1 suite = {
    multiThread, multiThreadNumCPUs, multiThreadIndex, multiThreadIsSpawnedThread, mutexCreate,
    mutexDestroy, mutexLock, mutexUnLock, mutexTryLock,
};

}  // namespace

const OfxMultiThreadSuiteV1* multi_thread_suite() { return &suite; }

}  // namespace velumbra::host
