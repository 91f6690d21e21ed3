#pragma once
// Turns an encoded image held in memory (a LUT image, an overlay image) or a block of float RGBA
// values into an RGBA 32-bit float texture on a command queue. Results are Error values; only the
// stream operator throws.
//
// Decoding keeps the file's depth and channel count (OpenCV, IMREAD_UNCHANGED). Samples are
// scaled to float by depth: 8-bit (unsigned or signed) x 1/256, 16-bit unsigned x 1/65536, 32-bit
// signed x 2^-24, float depths x 1; 16-bit signed images are refused (300). Grey, BGR and BGRA
// become RGBA; an added alpha is the depth's maximum under the same scale (255/256 for 8-bit).
// Two channels or more than four are refused (300). Every depth is first converted to float and
// then reordered, so depths that OpenCV's colour conversion does not take (8-bit signed, 32-bit
// signed, 16-bit and 64-bit float) follow the same table instead of failing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <vector>

#include "core/error.h"
#include "gpu/command_queue.h"
#include "gpu/texture.h"

namespace velumbra {

namespace impl {
class TextureInput;
}

// The interface type of texture loaders.
class TextureIO {
 public:
  virtual ~TextureIO() = default;
};

class TextureInput : public TextureIO {
 public:
  explicit TextureInput(CommandQueue command_queue);

  // Empty until a load succeeds; a failed load keeps the texture of the last successful one.
  virtual const std::shared_ptr<TextureHolder>& get_texture();
  virtual const std::shared_ptr<TextureHolder>& get_texture() const;

  // Decodes an encoded image. 300 for an unsupported depth or channel count, 400 with the
  // library's text for bytes it cannot decode and for conversion or texture failures.
  virtual Error load_from_image(const std::vector<uint8_t>& buffer);
  virtual Error load_from_image(const uint8_t* buffer, size_t length);

  // Uploads width x height x depth RGBA texels (1D when height and depth are 1, 3D when depth >= 2).
  // 503 when `buffer` holds fewer floats than that, 400 for a null pointer or a texture failure.
  virtual Error load_from_data(const std::vector<float>& buffer, size_t width, size_t height, size_t depth);
  virtual Error load_from_data(const std::vector<float>& buffer, size_t width, size_t height);
  // A raw pointer carries no length: the caller vouches that it holds the texels.
  virtual Error load_from_data(float* buffer, size_t width, size_t height, size_t depth);
  virtual Error load_from_data(float* buffer, size_t width, size_t height);

 protected:
  // The shapes this loader takes, asked by every load once the size is known and before
  // anything is uploaded, so a refused shape keeps the texture of the last successful load.
  // Every shape by default; a loader of one layout refuses the others with its own Error.
  virtual Error check_shape(size_t width, size_t height, size_t depth) const;

 private:
  std::function<Error(size_t, size_t, size_t)> shape_check() const;

  std::shared_ptr<impl::TextureInput> impl_;
};

// Reads every remaining byte of the stream and loads it as an encoded image; a failed load throws
// std::ios_base::failure with the Error's message and std::io_errc::stream.
std::istream& operator>>(std::istream& stream, TextureInput& input);

}  // namespace velumbra
