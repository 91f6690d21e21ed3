/*
 * Loads a 3D LUT into the texture of its private TextureInput base, either from floats or from a
 * stream that CubeParser reads first. Both overloads meet in one template, which checks the size
 * before the upload.
 */
#include "lut/cube_input.h"

#include "lut/cube_parser.h"

namespace velumbra {

CLutCubeInput::CLutCubeInput(CommandQueue command_queue) : TextureInput(command_queue) {}

const std::shared_ptr<TextureHolder>& CLutCubeInput::get_texture() { return TextureInput::get_texture(); }

const std::shared_ptr<TextureHolder>& CLutCubeInput::get_texture() const { return TextureInput::get_texture(); }

Error CLutCubeInput::load_from_data(const std::vector<float>& data, size_t size) { return load(data, size); }

Error CLutCubeInput::load_from_data(float* data, size_t size) { return load(data, size); }

template <typename Data>
Error CLutCubeInput::load(Data& data, size_t size) {
  if (!valid_size(size))
    return Error(CommonError::not_supported_format,
                 error_string("3D LUT size %zu is outside %zu to %zu grid points", size, min_size, max_size));
  Error error = TextureInput::load_from_data(data, size, size, size);
  // Set only after the upload succeeds, so size and texture stay in step. Size 33 means 35937
  // points, or 143748 floats.
  if (!error) lut_size_ = size;
  return error;
}

std::istream& operator>>(std::istream& stream, CLutCubeInput& cube) {
  CubeParser parser;
  stream >> parser;
  if (Error error = cube.load_from_data(parser.data, parser.lut_size)) throw error;
  return stream;
}

}  // namespace velumbra
