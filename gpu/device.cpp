/*
 * Puts the OpenCL device cache behind untyped pointers and keeps the path of the kernel library
 * for the process. Queues are handed out either as plain pointers, which the caller gives back
 * through return_command_queue, or as leases that give them back themselves. The library path is
 * derived from where this code was loaded, unless set_lib_path has replaced it, and a mutex guards
 * it.
 */
#include "gpu/device.h"

#include <dlfcn.h>

#include <limits>
#include <mutex>

#include "gpu/opencl/device_cache.h"
#include "gpu/opencl/function.h"
#include "gpu/opencl/texture_pool.h"
#include "gpu/texture.h"

#ifndef VELUMBRA_BUNDLE_NAME
#error "VELUMBRA_BUNDLE_NAME must name the plug-in bundle"
#endif
#ifndef VELUMBRA_KERNEL_LIBRARY_NAME
#error "VELUMBRA_KERNEL_LIBRARY_NAME must name the kernel library file"
#endif

namespace velumbra {

gpu_device_cache::gpu_device_cache() : impl_(std::make_shared<opencl::gpu_device_cache>()) {}

gpu_device_cache::~gpu_device_cache() = default;

std::vector<void*> gpu_device_cache::get_device_list() { return get_device_list(6); }

std::vector<void*> gpu_device_cache::get_device_list(int device_type_mask) {
  return impl_->get_device_list(device_type_mask);
}

void* gpu_device_cache::get_device(uint64_t registry_id) { return impl_->get_device(registry_id); }

void* gpu_device_cache::get_default_device() { return impl_->get_default_device(); }

void* gpu_device_cache::get_command_queue(uint64_t registry_id) { return impl_->get_command_queue(registry_id); }

void* gpu_device_cache::get_default_command_queue() { return impl_->get_default_command_queue(); }

void gpu_device_cache::return_command_queue(const void* command_queue) {
  impl_->return_command_queue(command_queue);
}

CommandQueueLease gpu_device_cache::lease_command_queue(uint64_t registry_id) {
  return CommandQueueLease(get_command_queue(registry_id));
}

CommandQueueLease gpu_device_cache::lease_default_command_queue() {
  return CommandQueueLease(get_default_command_queue());
}

CommandQueueLease& CommandQueueLease::operator=(CommandQueueLease&& other) noexcept {
  if (this != &other) {
    // The queue held so far goes back before the other's is taken over. Without the
    // self-assignment test, a lease moved onto itself would give up its queue and end empty.
    release();
    queue_ = std::exchange(other.queue_, nullptr);
  }
  return *this;
}

void CommandQueueLease::release() {
  // The member is cleared before the queue is returned, so a second call finds null and does
  // nothing; no queue is returned twice.
  if (void* queue = std::exchange(queue_, nullptr)) opencl::DeviceCache::instance().return_command_queue(queue);
}

namespace device {

uint64_t get_id(const void* device) {
  if (!device) return std::numeric_limits<uint64_t>::max();
  return opencl::registry_id(static_cast<cl_device_id>(const_cast<void*>(device)));
}

std::string get_name(const void* device) {
  if (!device) return "unknown";
  std::string name = opencl::device_name(static_cast<cl_device_id>(const_cast<void*>(device)));
  return name.empty() ? "unknown" : name;
}

int get_type(const void*) { return 2; }

std::string bundle_path(const std::string& loaded_file) {
  static const std::string suffix = ".ofx.bundle";
  // The last match counts, so of nested bundles the innermost wins:
  // /a/X.ofx.bundle/Contents/L/X.ofx gives /a/X.ofx.bundle. A path without such a directory falls
  // through to the fixed install location.
  if (size_t at = loaded_file.rfind(suffix + "/Contents/"); at != std::string::npos) {
    return loaded_file.substr(0, at + suffix.size());
  }
  return std::string("/usr/OFX/Plugins/") + VELUMBRA_BUNDLE_NAME;
}

namespace {

std::string installed_lib_path() {
  // The file this very function was loaded from: the plug-in when it is linked into one.
  Dl_info info{};
  const bool found = dladdr(reinterpret_cast<const void*>(&installed_lib_path), &info) && info.dli_fname;
  // A failed lookup passes an empty string, which bundle_path answers with the install location.
  return bundle_path(found ? info.dli_fname : "") + "/Contents/Resources/" + VELUMBRA_KERNEL_LIBRARY_NAME;
}

// The process-wide library path, found once and replaced only by set_lib_path.
struct LibPath {
  std::mutex mutex;
  std::string path = installed_lib_path();
};

LibPath& lib_path() {
  static LibPath shared;
  return shared;
}

}  // namespace

std::string get_lib_path() {
  LibPath& shared = lib_path();
  std::lock_guard lock(shared.mutex);
  // The copy is made while the lock is held, so a later set_lib_path can't change the caller's
  // string.
  return shared.path;
}

void set_lib_path(const std::string& path) {
  LibPath& shared = lib_path();
  std::lock_guard lock(shared.mutex);
  // An empty path restores the derived location.
  shared.path = path.empty() ? installed_lib_path() : path;
}

void purge_caches() {
  // Pipelines and the ones textures go first: the buffers they release return to the pool.
  opencl::Function::clear_caches();
  texture::clear_ones();
  opencl::TexturePool::process().clear();
}

void release_caches() {
  purge_caches();
  opencl::DeviceCache::instance().release_idle();
}

}  // namespace device

}  // namespace velumbra
