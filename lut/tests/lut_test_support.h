#pragma once
// Small LUT fixtures drawn by the tests themselves: grids and square images from a colour
// function, in the layouts of lut/clut.h, and a LUT of any kind over a given texture.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "gpu/testing/gpu_test.h"
#include "lut/clut.h"

namespace velumbra::testing {

using Rgb = std::array<float, 3>;
using ColourFunction = std::function<Rgb(const Rgb&)>;

inline Rgb identity(const Rgb& c) { return c; }

// The colour grid point i of n stands for.
inline float grid_value(size_t i, size_t n) { return static_cast<float>(i) / static_cast<float>(n - 1); }

// An n^3 grid of RGBA floats: point (r, g, b) at index r + n (g + n b) holds f of its colour, alpha 1.
inline std::vector<float> grid(size_t n, const ColourFunction& f) {
  std::vector<float> texels;
  texels.reserve(n * n * n * 4);
  for (size_t b = 0; b < n; ++b) {
    for (size_t g = 0; g < n; ++g) {
      for (size_t r = 0; r < n; ++r) {
        const Rgb v = f({grid_value(r, n), grid_value(g, n), grid_value(b, n)});
        texels.insert(texels.end(), {v[0], v[1], v[2], 1.0f});
      }
    }
  }
  return texels;
}

// A square LUT image of `level` (level^3 pixels a side, level^2 points per axis): blue picks the
// tile, row by row from the top left; red runs along x and green along y inside the tile.
inline std::vector<float> square_image(size_t level, const ColourFunction& f) {
  const size_t n = level * level, side = n * level;
  std::vector<float> texels(side * side * 4);
  for (size_t b = 0; b < n; ++b) {
    for (size_t g = 0; g < n; ++g) {
      for (size_t r = 0; r < n; ++r) {
        const size_t x = (b % level) * n + r, y = (b / level) * n + g;
        const Rgb v = f({grid_value(r, n), grid_value(g, n), grid_value(b, n)});
        float* texel = &texels[(y * side + x) * 4];
        texel[0] = v[0], texel[1] = v[1], texel[2] = v[2], texel[3] = 1.0f;
      }
    }
  }
  return texels;
}

// Every float of `actual` within `tolerance` of `expected`; reports the first that is not (a LUT
// has many texels) with its texel and channel.
inline ::testing::AssertionResult texels_near(const std::vector<float>& actual, const std::vector<float>& expected,
                                              float tolerance) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " floats, expected " << expected.size();
  for (size_t i = 0; i < actual.size(); ++i) {
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure() << "texel " << i / 4 << " channel " << i % 4 << ": " << actual[i]
                                           << ", expected " << expected[i] << " (tolerance " << tolerance << ")";
  }
  return ::testing::AssertionSuccess();
}

// A LUT of any kind and size over a texture (or none): sources the readers do not make.
class TextureLut final : public CLut {
 public:
  TextureLut(std::shared_ptr<TextureHolder> texture, Type type, size_t size)
      : texture_(std::move(texture)), type_(type), size_(size) {}
  const std::shared_ptr<TextureHolder>& get_texture() override { return texture_; }
  const std::shared_ptr<TextureHolder>& get_texture() const override { return texture_; }
  size_t get_lut_size() const override { return size_; }
  Type get_lut_type() const override { return type_; }

 private:
  std::shared_ptr<TextureHolder> texture_;
  Type type_;
  size_t size_;
};

}  // namespace velumbra::testing
