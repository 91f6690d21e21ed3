/*
 * Runs the lister under the mutex until it finds devices, then answers from the stored list;
 * callers get a copy they can read without the lock.
 */
#include "gpu/opencl/device_list.h"

#include <utility>

#include "gpu/opencl/device_cache.h"

namespace velumbra::opencl {

DeviceList& DeviceList::process() {
  static DeviceList* const list = new DeviceList(enumerate_devices);
  return *list;
}

DeviceList::DeviceList(Lister lister) : lister_(std::move(lister)) {}

std::vector<cl_device_id> DeviceList::get() {
  std::lock_guard lock(mutex_);
  if (devices_.empty()) devices_ = lister_();
  return devices_;
}

}  // namespace velumbra::opencl
