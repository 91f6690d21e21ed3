/*
 * Gives GPU tests one shared queue, the build's kernel library, and texture upload and read-back.
 * queue() does the set-up: its first call sets the library path before it borrows a queue, and
 * make_texture goes through it. Problems are reported with ADD_FAILURE, which does not stop the
 * test, so callers still receive the null queue or whatever floats were read.
 */
#include "gpu/testing/gpu_test.h"

#include <gtest/gtest.h>

#include <numeric>

#include "gpu/device.h"

#ifndef VELUMBRA_TEST_KERNEL_LIBRARY
#error "VELUMBRA_TEST_KERNEL_LIBRARY must name the kernel library of the build tree"
#endif

namespace velumbra::testing {

CommandQueue queue() {
  static CommandQueue shared = [] {
    // Passes that take the installed library find the build tree's: a test is in no bundle.
    device::set_lib_path(kernel_library());
    return gpu_device_cache().get_default_command_queue();
  }();
  // Checked on each call, not in the initialiser, so without a device each test that asks for a
  // queue fails, not just the first.
  if (!shared) ADD_FAILURE() << "no OpenCL device or no free command queue";
  return shared;
}

const std::string& kernel_library() {
  static const std::string path = VELUMBRA_TEST_KERNEL_LIBRARY;
  return path;
}

std::shared_ptr<TextureHolder> make_texture(size_t width, size_t height, size_t depth,
                                            const std::vector<float>& texels) {
  TextureDesc desc = TextureDesc::rgba32float(width, height, depth);
  if (texels.empty()) return TextureHolder::Make(queue(), desc);
  return TextureHolder::Make(queue(), desc, std::span<const float>(texels));
}

std::vector<float> read(const std::shared_ptr<TextureHolder>& texture) {
  std::vector<float> floats;
  Error error = texture->get_contents(floats);
  if (error) ADD_FAILURE() << "read-back failed: " << error.message();
  return floats;
}

// Adding 1 to a float stops changing it at 16777216 (2^24), so the values are distinct only below
// that count.
std::vector<float> ramp(size_t count) {
  std::vector<float> values(count);
  std::iota(values.begin(), values.end(), 0.0f);
  return values;
}

}  // namespace velumbra::testing
