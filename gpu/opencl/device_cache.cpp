/*
 * Finds OpenCL devices, gives each a stable id and lends out queues from a pool per device.
 * Lookups by id go through find, which first lets make_items fill the item list from the
 * DeviceList; a queue request for an id still not found enumerates the devices again and adds an
 * item. Two levels of locks are in play: the cache's shared mutex guards the item list, and each
 * item's mutex guards its in_use marks. Where both are held, the cache's is taken first. The
 * gpu_device_cache methods forward to the process-wide instances.
 */
#include "gpu/opencl/device_cache.h"

#include <algorithm>
#include <string>

#include "core/string_hash.h"
#include "gpu/opencl/device_list.h"

namespace velumbra::opencl {

namespace {

std::vector<cl_platform_id> platforms() {
  cl_uint count = 0;
  // The first call asks for the count alone. An error and a count of 0 both end as an empty list,
  // so a machine without OpenCL platforms is no special case for callers.
  if (clGetPlatformIDs(0, nullptr, &count) != CL_SUCCESS || count == 0) return {};
  std::vector<cl_platform_id> list(count);
  clGetPlatformIDs(count, list.data(), nullptr);
  return list;
}

std::vector<cl_device_id> devices_of(cl_platform_id platform) {
  cl_uint count = 0;
  if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 0, nullptr, &count) != CL_SUCCESS || count == 0) return {};
  std::vector<cl_device_id> list(count);
  clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, count, list.data(), nullptr);
  return list;
}

bool is_gpu(cl_device_id device) {
  cl_device_type type = 0;
  clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof type, &type, nullptr);
  // The type is a bit field, so the GPU bit is tested rather than compared. If the query fails,
  // type stays 0 and the device sorts with the non-GPUs.
  return (type & CL_DEVICE_TYPE_GPU) != 0;
}

}  // namespace

std::vector<cl_device_id> enumerate_devices() {
  std::vector<cl_device_id> devices;
  for (cl_platform_id platform : platforms()) {
    for (cl_device_id device : devices_of(platform)) devices.push_back(device);
  }
  // The partition must be stable to keep platform order within both halves; the first entry
  // matters because default_device falls back to it.
  std::stable_partition(devices.begin(), devices.end(), is_gpu);
  return devices;
}

uint64_t registry_id(cl_device_id device) {
  cl_platform_id platform = nullptr;
  clGetDeviceInfo(device, CL_DEVICE_PLATFORM, sizeof platform, &platform, nullptr);
  const std::string name = device_name(device);
  // Tells identical devices apart: two cards of one name on a platform get ordinals 0 and 1, and
  // so different ids. The id therefore depends on the order in which the platform lists them.
  size_t ordinal = 0;
  for (cl_device_id other : devices_of(platform)) {
    if (other == device) break;
    if (device_name(other) == name) ++ordinal;
  }
  return string_hash(platform_name(platform) + '\n' + name + '\n' + std::to_string(ordinal));
}

std::unique_ptr<DeviceCacheItem> DeviceCacheItem::make(cl_device_id device) {
  if (!device) return nullptr;
  cl_int status = CL_SUCCESS;
  ContextHandle context = ContextHandle::adopt(clCreateContext(nullptr, 1, &device, nullptr, nullptr, &status));
  if (status != CL_SUCCESS) return nullptr;
  auto item = std::unique_ptr<DeviceCacheItem>(new DeviceCacheItem());
  item->device_ = device;
  item->registry_id_ = registry_id(device);
  item->context_ = std::move(context);
  for (Entry& entry : item->entries_) {
    cl_int queue_status = CL_SUCCESS;
    entry.queue = QueueHandle::adopt(clCreateCommandQueue(item->context_.get(), device, 0, &queue_status));
    // One failed queue does not fail the item: the entry keeps an empty handle, which
    // get_next_free_command_queue tests for.
    if (queue_status != CL_SUCCESS) entry.queue = QueueHandle();
  }
  return item;
}

void* DeviceCacheItem::get_next_free_command_queue() {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.in_use) continue;
    entry.in_use = true;
    if (entry.queue) return entry.queue.get();
  }
  return nullptr;
}

void DeviceCacheItem::return_command_queue(const void* queue) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.queue && entry.queue.get() == queue) {
      entry.in_use = false;
      return;
    }
  }
}

// Needs no lock because the queue handles stay fixed after make. Null is refused first, since it
// could match an entry that has no queue.
bool DeviceCacheItem::contains_command_queue(const void* queue) const {
  return queue && std::any_of(entries_.begin(), entries_.end(),
                              [queue](const Entry& entry) { return entry.queue.get() == queue; });
}

bool DeviceCacheItem::idle() {
  std::lock_guard lock(mutex_);
  return std::none_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.in_use; });
}

// Leaves listed_ set, so make_items does not bring a dropped device back;
// command_queue_with_registry_id does, on the next request for its id.
void DeviceCache::release_idle() {
  std::unique_lock lock(mutex_);
  std::erase_if(items_, [](const std::unique_ptr<DeviceCacheItem>& item) { return item->idle(); });
}

DeviceCache& DeviceCache::instance() {
  // Made once on first use and never freed: queues handed out must outlive every borrower,
  // including ones still running while the process exits.
  static DeviceCache* cache = new DeviceCache(DeviceList::process());
  return *cache;
}

DeviceCache::DeviceCache(DeviceList& devices) : devices_(devices) {}

void DeviceCache::make_items() {
  {
    std::shared_lock lock(mutex_);
    if (listed_) return;
  }
  // Asked without holding mutex_, so a slow driver listing does not block threads that use items
  // already made.
  const std::vector<cl_device_id> devices = devices_.get();
  std::unique_lock lock(mutex_);
  // Checked again because another thread may have filled the list between the two locks. An empty
  // answer leaves listed_ false, so the next call asks again.
  if (listed_ || devices.empty()) return;
  for (cl_device_id device : devices) {
    const bool known = std::any_of(items_.begin(), items_.end(),
                                   [device](const auto& item) { return item->get_device() == device; });
    if (known) continue;  // first seen meanwhile through command_queue_with_registry_id
    if (auto item = DeviceCacheItem::make(device)) items_.push_back(std::move(item));
  }
  listed_ = true;
}

DeviceCacheItem* DeviceCache::find(uint64_t id) {
  // Must come before the shared lock: make_items locks the same mutex, which is not recursive.
  make_items();
  std::shared_lock lock(mutex_);
  for (const auto& item : items_) {
    if (item->get_registry_id() == id) return item.get();
  }
  return nullptr;
}

cl_device_id DeviceCache::device_with_registry_id(uint64_t id) {
  DeviceCacheItem* item = find(id);
  return item ? item->get_device() : nullptr;
}

cl_device_id DeviceCache::default_device() {
  make_items();
  {
    std::shared_lock lock(mutex_);
    if (!items_.empty()) return items_.front()->get_device();
  }
  // Every device was released (release_idle): the first one listed is the default.
  const std::vector<cl_device_id> devices = devices_.get();
  return devices.empty() ? nullptr : devices.front();
}

void* DeviceCache::command_queue_with_registry_id(uint64_t id) {
  if (DeviceCacheItem* item = find(id)) return item->get_next_free_command_queue();
  // Enumerates afresh instead of asking devices_, which keeps its first non-empty answer and would
  // not show a device attached later.
  for (cl_device_id device : enumerate_devices()) {
    if (registry_id(device) != id) continue;
    std::unique_lock lock(mutex_);
    for (const auto& item : items_) {  // another thread may have added it meanwhile
      if (item->get_registry_id() == id) return item->get_next_free_command_queue();
    }
    // Made under the exclusive lock, so two threads asking for the same new id end up sharing one
    // item.
    auto item = DeviceCacheItem::make(device);
    if (!item) return nullptr;
    items_.push_back(std::move(item));
    return items_.back()->get_next_free_command_queue();
  }
  return nullptr;
}

void* DeviceCache::default_command_queue() {
  cl_device_id device = default_device();
  // Goes by id rather than by item, so a default device whose item was released gets a new one
  // here.
  return device ? command_queue_with_registry_id(registry_id(device)) : nullptr;
}

void DeviceCache::return_command_queue(const void* queue) {
  // A shared lock is enough: the item list is only read, and the item guards its own marks. A
  // queue that no item owns is ignored.
  std::shared_lock lock(mutex_);
  for (const auto& item : items_) {
    if (item->contains_command_queue(queue)) {
      item->return_command_queue(queue);
      return;
    }
  }
}

// The mask is ignored, and the list comes from DeviceList, so asking for it creates no contexts or
// queues.
std::vector<void*> gpu_device_cache::get_device_list(int) {
  const std::vector<cl_device_id> devices = DeviceList::process().get();
  return std::vector<void*>(devices.begin(), devices.end());
}

void* gpu_device_cache::get_device(uint64_t id) { return DeviceCache::instance().device_with_registry_id(id); }

void* gpu_device_cache::get_default_device() { return DeviceCache::instance().default_device(); }

void* gpu_device_cache::get_command_queue(uint64_t id) {
  return DeviceCache::instance().command_queue_with_registry_id(id);
}

void* gpu_device_cache::get_default_command_queue() { return DeviceCache::instance().default_command_queue(); }

void gpu_device_cache::return_command_queue(const void* queue) { DeviceCache::instance().return_command_queue(queue); }

}  // namespace velumbra::opencl
