#pragma once
// Seams of the render road for test builds of the bundle. The shipped bundle never sets them.

#include <functional>

namespace velumbra::ofx::seams {

// When set and returning true, the upload fails as if the GPU had no texture memory left.
std::function<bool()>& fail_texture_allocation();

}  // namespace velumbra::ofx::seams
