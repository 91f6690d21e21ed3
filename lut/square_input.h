#pragma once
// A square LUT image (the payload of camera and film profiles) as a GPU LUT: one image of
// L x L tiles, each L^2 pixels square, for a grid of L^2 points per axis (see lut/clut.h).
//
// Only that shape loads: a square image of side L^3 for a level L of 2 to 16 (a size of 4 to
// 256), depth 1. Any other shape is refused with Error 300 naming its sizes before anything is
// uploaded, so a failed load keeps the previous texture and size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/error.h"
#include "kernels/texture_input.h"
#include "lut/clut.h"

namespace velumbra {

class CLutSquareInput : public CLut, public TextureInput {
 public:
  explicit CLutSquareInput(CommandQueue command_queue);

  // Empty until a load succeeds.
  const std::shared_ptr<TextureHolder>& get_texture() override;
  const std::shared_ptr<TextureHolder>& get_texture() const override;
  // 0 until a load succeeds; else level * level.
  size_t get_lut_size() const override { return lut_size_; }
  Type get_lut_type() const override { return Type::square; }

  // The TextureInput loads (decoding and upload as there); a success sets the LUT size.
  using TextureInput::load_from_data;
  Error load_from_image(const std::vector<uint8_t>& buffer) override;
  Error load_from_image(const uint8_t* data, size_t length) override;
  Error load_from_data(const std::vector<float>& data, size_t width, size_t height, size_t depth) override;
  Error load_from_data(float* data, size_t width, size_t height, size_t depth) override;

  // The size the current texture holds: 0 without one, else n * n for n = the width's cube root
  // rounded to the nearest integer (512 pixels give 64).
  void update_lut_size();

 protected:
  Error check_shape(size_t width, size_t height, size_t depth) const override;

 private:
  Error loaded(const Error& result);

  size_t lut_size_ = 0;
};

}  // namespace velumbra
