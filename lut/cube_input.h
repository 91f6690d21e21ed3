#pragma once
// A 3D LUT from float data or .cube text as a GPU LUT: a size x size x size texture of RGBA
// floats, grid point (r, g, b) at index r + size * (g + size * b).

#include <cstddef>
#include <istream>
#include <memory>
#include <vector>

#include "core/error.h"
#include "kernels/texture_input.h"
#include "lut/clut.h"

namespace velumbra {

class CLutCubeInput : public CLut, private TextureInput {
 public:
  explicit CLutCubeInput(CommandQueue command_queue);

  // Empty until a load succeeds.
  const std::shared_ptr<TextureHolder>& get_texture() override;
  const std::shared_ptr<TextureHolder>& get_texture() const override;
  // 0 until a load succeeds.
  size_t get_lut_size() const override { return lut_size_; }
  Type get_lut_type() const override { return Type::lut_3d; }

  // Uploads size^3 RGBA points and, on success, takes the size; a failed load keeps the previous
  // texture and size. Error 300 for a size outside CLut::min_size to CLut::max_size, 503 when
  // `data` holds fewer floats, 400 for a texture failure. The pointer form trusts the caller for
  // the length.
  Error load_from_data(const std::vector<float>& data, size_t size);
  Error load_from_data(float* data, size_t size);

 private:
  template <typename Data>
  Error load(Data& data, size_t size);

  size_t lut_size_ = 0;
};

// Reads .cube text (lut/cube_parser.h) and loads it; throws the parser's or the upload's Error.
std::istream& operator>>(std::istream& stream, CLutCubeInput& cube);

}  // namespace velumbra
