#pragma once
// The OpenCL devices of the machine, listed on first use. A driver that is still starting may
// answer that it has no device (PoCL does so to every caller that overlaps its first
// initialisation), so concurrent first callers wait for one listing, and an empty answer is never
// kept: the next call lists again.

#include <functional>
#include <mutex>
#include <vector>

#include "gpu/opencl/cl.h"

namespace velumbra::opencl {

class DeviceList {
 public:
  using Lister = std::function<std::vector<cl_device_id>()>;

  // The process's list, made by enumerate_devices; never destroyed, like the device cache.
  static DeviceList& process();

  explicit DeviceList(Lister lister);

  // The devices of the first listing that found any; empty while none has.
  std::vector<cl_device_id> get();

 private:
  Lister lister_;
  std::mutex mutex_;                    // held while listing, so that concurrent callers wait for it
  std::vector<cl_device_id> devices_;  // never changes once it is not empty
};

}  // namespace velumbra::opencl
