#pragma once
// The process-wide cache of OpenCL devices and their command queues: one item per device, each
// with one context and a fixed pool of 16 in-order queues marked free or in use. Borrowing never
// blocks and never makes a queue.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "gpu/opencl/cl.h"

namespace velumbra::opencl {

// Every device of every platform, GPUs first, in platform order otherwise.
std::vector<cl_device_id> enumerate_devices();

// The stable id of a device: a hash of its platform's name, its own name and its position among
// the devices of that name on the platform, so it is the same on every run on one machine.
uint64_t registry_id(cl_device_id device);

class DeviceCacheItem {
 public:
  static constexpr size_t queue_count = 16;

  // Null when the device's context cannot be made.
  static std::unique_ptr<DeviceCacheItem> make(cl_device_id device);

  cl_device_id get_device() const { return device_; }
  uint64_t get_registry_id() const { return registry_id_; }

  // Marks the first free queue in use and returns it; null when all are in use. An entry whose
  // queue could not be made is marked in use when reached and skipped.
  void* get_next_free_command_queue();
  // Marks the queue free; a queue already free, or not of this item, changes nothing, so a
  // queue returned twice is still handed to one borrower only.
  void return_command_queue(const void* queue);
  bool contains_command_queue(const void* queue) const;
  // True when no queue of this device is lent out.
  bool idle();

 private:
  struct Entry {
    QueueHandle queue;
    bool in_use = false;
  };

  cl_device_id device_ = nullptr;
  uint64_t registry_id_ = 0;
  ContextHandle context_;
  std::array<Entry, queue_count> entries_;  // the queues never change after make()
  std::mutex mutex_;                        // guards the in_use marks
};

class DeviceList;

class DeviceCache {
 public:
  // The process's cache, on the process's device list.
  static DeviceCache& instance();

  // Items for the devices of `devices`, made on first use; until the list answers with a device,
  // every call asks it again.
  explicit DeviceCache(DeviceList& devices);

  cl_device_id device_with_registry_id(uint64_t id);
  cl_device_id default_device();
  // Borrows from the device of that id; a device not seen when the cache was made (attached
  // later) gets its item on first request.
  void* command_queue_with_registry_id(uint64_t id);
  void* default_command_queue();
  void return_command_queue(const void* queue);
  // Releases the queues and contexts of every device none of whose queues is lent out; a device
  // asked for again afterwards is set up anew.
  void release_idle();

 private:
  void make_items();
  DeviceCacheItem* find(uint64_t id);

  DeviceList& devices_;
  std::shared_mutex mutex_;  // guards the item list and `listed_`: read by every call, extended for new devices
  bool listed_ = false;      // the list answered with devices and their items were made
  std::vector<std::unique_ptr<DeviceCacheItem>> items_;
};

// The back end of velumbra::gpu_device_cache.
class gpu_device_cache {
 public:
  std::vector<void*> get_device_list(int device_type_mask);
  void* get_device(uint64_t registry_id);
  void* get_default_device();
  void* get_command_queue(uint64_t registry_id);
  void* get_default_command_queue();
  void return_command_queue(const void* queue);
};

}  // namespace velumbra::opencl
