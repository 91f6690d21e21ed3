#pragma once
// Host-side weight generators of the separable convolutions and blurs. All arithmetic is 32-bit
// float unless a comment says otherwise, so the GPU passes see exactly the values tested here.

#include <cstddef>
#include <utility>
#include <vector>

namespace velumbra::math {

// `size` taps of a Gaussian of deviation `sigma`, centred on index floor(size / 2), normalised to
// sum 1. Size 0 leaves the vector empty; a sigma that is not positive gives the unit centre tap.
void make_gaussian_kernel(std::vector<float>& weights, size_t size, float sigma);

// A one-sided Gaussian (first: tap i at distance i) with its table of remaining mass (second),
// at most max(max_size, 16) taps, cut where the curve falls below `accuracy`.
void make_gaussian_kernel(std::pair<std::vector<float>, std::vector<float>>& kernel, float sigma,
                          float accuracy, int max_size);

// Appends the widths of `n` successive box filters that together approximate a Gaussian of
// deviation `sigma`.
void make_gaussian_boxes(std::vector<float>& sizes, float sigma, size_t n);

// Appends a resampling kernel for a reduction by `radius` and normalises the whole vector to sum 1.
// Its curve is the film grain's: only the optical-resolution filter reaches it, and its values are
// pinned by tests, so it is kept exactly as it is.
void magic_resampler(float radius, std::vector<float>& weights);

// A blur radius as the kernels use it: negative, NaN and infinite radii mean no blur, so a bad
// control value can never make a reduction loop endless or a tap count unbounded.
float sanitize_radius(float radius);

}  // namespace velumbra::math
