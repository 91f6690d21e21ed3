#pragma once
// GPU devices and the process-wide cache of command queues that the render path borrows from
// when the host hands it no queue of its own: 16 queues per device, borrowing never blocks.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velumbra {

namespace opencl {
class gpu_device_cache;
}

// A borrowed queue handed back exactly once, when the lease ends: the safe way to borrow, since
// a queue cannot then be returned while someone else holds it.
class CommandQueueLease {
 public:
  CommandQueueLease() = default;
  CommandQueueLease(CommandQueueLease&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
  CommandQueueLease& operator=(CommandQueueLease&& other) noexcept;
  ~CommandQueueLease() { release(); }

  // The queue, or null when none was free.
  void* get() const { return queue_; }
  explicit operator bool() const { return queue_ != nullptr; }
  // Returns the queue now; later calls and the destructor do nothing.
  void release();

 private:
  friend class gpu_device_cache;
  explicit CommandQueueLease(void* queue) : queue_(queue) {}
  void* queue_ = nullptr;
};

class gpu_device_cache {
 public:
  gpu_device_cache();
  virtual ~gpu_device_cache();

  // Every OpenCL device of every platform, GPUs first, listed once per process; an empty answer
  // (a driver still starting) is not kept, the next call lists again. The device handles
  // (`cl_device_id`) live for the process. The type mask is not used.
  virtual std::vector<void*> get_device_list();
  virtual std::vector<void*> get_device_list(int device_type_mask);
  // The device of that registry id (device::get_id), else null.
  virtual void* get_device(uint64_t registry_id);
  // The first device of the list, else null.
  virtual void* get_default_device();
  // A free queue of that device, marked in use; null when all 16 are in use or there is no such
  // device. Hand it back with return_command_queue.
  virtual void* get_command_queue(uint64_t registry_id);
  virtual void* get_default_command_queue();
  // Marks the queue free again; a queue the cache did not hand out changes nothing.
  virtual void return_command_queue(const void* command_queue);

  // get_command_queue / get_default_command_queue as a lease.
  CommandQueueLease lease_command_queue(uint64_t registry_id);
  CommandQueueLease lease_default_command_queue();

 private:
  std::shared_ptr<opencl::gpu_device_cache> impl_;
};

namespace device {

// A stable 64-bit id of the device (the same on every run on one machine); all bits set for null.
uint64_t get_id(const void* device);
// The device's name; "unknown" for null.
std::string get_name(const void* device);
// 2 for every device.
int get_type(const void* device);
// The installed kernel library: the bundle holding the loaded plug-in library (else
// /usr/OFX/Plugins/VelumbraGrainOpenCL_x86_64_v4.ofx.bundle) + "/Contents/Resources/" + its
// file name, unless set_lib_path replaced it. Never empty.
std::string get_lib_path();
// Replaces what get_lib_path returns from now on (an empty path restores the installed one).
// For executables that are not inside a bundle, such as tests and benchmarks run from the build
// tree, so that passes which use the installed library find the one that was built.
void set_lib_path(const std::string& path);
// The bundle holding a loaded file (".../<name>.ofx.bundle/Contents/Linux-x86-64/<name>.ofx" gives
// ".../<name>.ofx.bundle", whatever the bundle is called), else the default installation path.
std::string bundle_path(const std::string& loaded_file);

// Drops what the GPU layer keeps only to be faster and can make again: released texture buffers,
// built programs and pipelines, the textures of ones. Safe while frames render.
void purge_caches();
// purge_caches, then releases the queues and contexts of every device with no queue lent out, so
// that nothing of the device stays held once a host unloads the plug-in.
void release_caches();

}  // namespace device

}  // namespace velumbra
