#include "gpu/device.h"

#include <dlfcn.h>

#include <limits>

#include "gpu/opencl/device_cache.h"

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

namespace device {

uint64_t get_id(const void* device) {
  if (!device) return std::numeric_limits<uint64_t>::max();
  return opencl::registry_id(static_cast<cl_device_id>(const_cast<void*>(device)));
}

std::string get_name(const void* device) {
  if (!device) return "unknown";
  cl_device_id id = static_cast<cl_device_id>(const_cast<void*>(device));
  size_t size = 0;
  if (clGetDeviceInfo(id, CL_DEVICE_NAME, 0, nullptr, &size) != CL_SUCCESS) return "unknown";
  std::string name(size, '\0');
  clGetDeviceInfo(id, CL_DEVICE_NAME, size, name.data(), nullptr);
  while (!name.empty() && name.back() == '\0') name.pop_back();
  return name;
}

int get_type(const void*) { return 2; }

namespace {

// The bundle that holds the file this code was loaded from (".../<name>.ofx.bundle/Contents/
// Linux-x86-64/<name>.ofx"), whatever the bundle was renamed to; the standard folder otherwise.
std::string installation_path() {
  static const std::string suffix = ".ofx.bundle";
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&installation_path), &info) && info.dli_fname) {
    std::string file = info.dli_fname;
    if (size_t at = file.rfind(suffix + "/Contents/"); at != std::string::npos) {
      return file.substr(0, at + suffix.size());
    }
  }
  return std::string("/usr/OFX/Plugins/") + VELUMBRA_BUNDLE_NAME;
}

}  // namespace

std::string get_lib_path() {
  static const std::string path =
      installation_path() + "/Contents/Resources/" + std::string(VELUMBRA_KERNEL_LIBRARY_NAME);
  return path;
}

}  // namespace device

}  // namespace velumbra
