#pragma once
// Test support: a command queue on the default OpenCL device (PoCL here), the kernel library of
// the build tree, and small texture helpers. Link `velumbra_gpu_testing`.

#include <memory>
#include <string>
#include <vector>

#include "gpu/command_queue.h"
#include "gpu/texture.h"

namespace velumbra::testing {

// A queue borrowed once for the whole test process; fails the test when there is no device. The
// first call also points the installed kernel library (device::get_lib_path) at kernel_library().
CommandQueue queue();

// The kernel library assembled by this build (every velumbra_kernel_sources file).
const std::string& kernel_library();

// An RGBA float texture of that size; `texels` (4 floats per texel) is uploaded when not empty.
std::shared_ptr<TextureHolder> make_texture(size_t width, size_t height = 1, size_t depth = 1,
                                            const std::vector<float>& texels = {});

// The texture's floats; fails the current test on a read-back error.
std::vector<float> read(const std::shared_ptr<TextureHolder>& texture);

// count distinct floats 0, 1, 2, ... (distinct texels make mix-ups visible).
std::vector<float> ramp(size_t count);

}  // namespace velumbra::testing
