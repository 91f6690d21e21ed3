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

// Appends a resampling kernel for a reduction by `radius` (2n + 1 taps, n = ceil(ceil(1.5 radius) / 2)
// made odd) and divides every element of the vector by the sum of the taps it appended. The kernel is
// symmetric and continuous in the distance; radius 1 weighs taps -1, 0, 1 as 0.125, 0.8888889, 0.125
// before the division. Negative and non-finite radii act as 0 (the unit tap); radii above 65536 as
// 65536.
void magic_resampler(float radius, std::vector<float>& weights);

// A blur radius as the kernels use it: negative, NaN and infinite radii mean no blur, so a bad
// control value can never make a reduction loop endless or a tap count unbounded.
float sanitize_radius(float radius);

}  // namespace velumbra::math
