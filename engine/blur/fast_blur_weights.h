#pragma once
// The sample pairs of the fast blur: a Gaussian of 4k - 1 taps folded into k (weight, offset) pairs
// per side, each read with one bilinear fetch that covers two neighbouring taps.

#include <vector>

namespace velumbra {

// Appends `count` weights and offsets for a blur of `radius` texels (sigma = 2 radius / 3); radius 0
// gives the identity (one pair, weight 0.5, offset 0). The weights of both sides add up to 1. The
// two trailing flags are accepted for callers that pass them and change nothing.
void GenerateGaussShaderKernelWeightsAndOffsets(float radius, std::vector<float>& weights,
                                                std::vector<float>& offsets, float& sigma, int& count,
                                                bool = false, bool = false);

}  // namespace velumbra
