/*
 * Loads a square LUT image through the general texture reader and derives the LUT size from its
 * width. The load overrides hand their result to one shared step, which refreshes the size after a
 * success. The shape check runs before the upload, so the width of a loaded texture is an exact
 * cube.
 */
#include "lut/square_input.h"

#include <algorithm>
#include <cmath>

namespace velumbra {
namespace {

// The level of an image `width` pixels wide: the single-precision cube root, rounded half away
// from zero.
uint32_t level_of_width(size_t width) {
  // Rounded because the float power of a perfect cube can miss the whole number slightly;
  // truncating 7.9999995 would give level 7 for 512 pixels.
  return static_cast<uint32_t>(std::lround(std::pow(static_cast<float>(width), 0.33333334f)));
}

}  // namespace

CLutSquareInput::CLutSquareInput(CommandQueue command_queue) : TextureInput(command_queue) {}

const std::shared_ptr<TextureHolder>& CLutSquareInput::get_texture() { return TextureInput::get_texture(); }

const std::shared_ptr<TextureHolder>& CLutSquareInput::get_texture() const { return TextureInput::get_texture(); }

Error CLutSquareInput::load_from_image(const std::vector<uint8_t>& buffer) {
  return loaded(TextureInput::load_from_image(buffer));
}

Error CLutSquareInput::load_from_image(const uint8_t* data, size_t length) {
  return loaded(TextureInput::load_from_image(data, length));
}

Error CLutSquareInput::load_from_data(const std::vector<float>& data, size_t width, size_t height, size_t depth) {
  return loaded(TextureInput::load_from_data(data, width, height, depth));
}

Error CLutSquareInput::load_from_data(float* data, size_t width, size_t height, size_t depth) {
  return loaded(TextureInput::load_from_data(data, width, height, depth));
}

void CLutSquareInput::update_lut_size() {
  const auto& texture = get_texture();
  if (!texture) {
    lut_size_ = 0;
    return;
  }
  const uint32_t level = level_of_width(texture->get_width());
  lut_size_ = level * level;
}

Error CLutSquareInput::check_shape(size_t width, size_t height, size_t depth) const {
  const size_t level = level_of_width(width);
  // Cubing the rounded level again catches near misses: 500 pixels round to level 8, but 8^3 is
  // 512, so the image is refused.
  if (depth == 1 && height == width && width == level * level * level && level >= min_square_level &&
      level <= max_square_level)
    return Error();
  // The nearest valid side, to say what was expected.
  const size_t hint = std::clamp(level, min_square_level, max_square_level);
  // A width of 8000 gives level 20, clamped to 16, so the message suggests a side of 4096.
  const size_t side = hint * hint * hint;
  return Error(CommonError::not_supported_format,
               error_string("Square LUT image is %zu x %zu x %zu pixels; a square LUT is one image of side level^3 "
                            "for a level of %zu to %zu (%zu x %zu x 1 for level %zu)",
                            width, height, depth, min_square_level, max_square_level, side, side, hint));
}

Error CLutSquareInput::loaded(const Error& result) {
  // An Error that tests false is a success; after a failure the size still matches the texture
  // that was kept.
  if (!result) update_lut_size();
  return result;
}

}  // namespace velumbra
