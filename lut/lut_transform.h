#pragma once
// Conversions between LUT kinds and sizes on the GPU. CLutTransform makes an identity LUT of the
// target kind and size and runs one conversion function over it, which looks the source up at
// every destination grid point; it has finished on the GPU when the constructor returns, and the
// source may then be dropped. Square to 3D at the source's own size is an exact re-layout.
//
// Conversion functions, by source kind (rows) and target kind (columns):
//
//   source \ target   1D                              square                          3D
//   1D                kernel_resample3DLut_to_3DLut   kernel_convert1DLut_to_2DLut    kernel_convert1DLut_to_3DLut
//   square            kernel_convert2DLut_to_1DLut    kernel_resample2DLut_to_2DLut   kernel_convert2DLut_to_3DLut
//   3D, Hald          kernel_convert3DLut_to_1DLut    kernel_convert3DLut_to_2DLut    kernel_resample3DLut_to_3DLut
//
// A Hald source is first copied into a 3D LUT (CLutHaldTo3DTransform). Refused with
// std::invalid_argument before anything is dispatched: a target kind other than 1D, square and
// 3D, a source kind outside the table, a source without a texture, a Hald source holding fewer
// than size^3 texels, and target sizes the identity LUTs refuse.

#include <memory>
#include <string>

#include "gpu/function.h"
#include "lut/clut.h"
#include "lut/stream_space.h"

namespace velumbra {

// Runs one conversion function once, in its constructor: the destination at indices 0 (the
// identity it was made as) and 1 (where the result goes), the source at 2, over the
// destination's size.
class CLutTransformFunction : public Function {
 public:
  CLutTransformFunction(CommandQueue command_queue, const std::string& function_name,
                        const std::shared_ptr<TextureHolder>& source,
                        const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                        const std::string& library_path);
};

// A Hald LUT's first size^3 texels, copied as they stand into a size x size x size 3D LUT (red
// fastest, then green, then blue). Reads the source back, so the work queued on it is done first.
class CLutHaldTo3DTransform : public CLut {
 public:
  CLutHaldTo3DTransform(CommandQueue command_queue, const CLut& source);

  const std::shared_ptr<TextureHolder>& get_texture() override { return texture_; }
  const std::shared_ptr<TextureHolder>& get_texture() const override { return texture_; }
  size_t get_lut_size() const override { return size_; }
  Type get_lut_type() const override { return Type::lut_3d; }

 private:
  size_t size_;
  std::shared_ptr<TextureHolder> texture_;
};

class CLutTransform : public CLut {
 public:
  // A size of 0 takes the source's. The stream space and direction are kept for the caller; they
  // take no part in the conversion. The conversion always waits for completion; the identity
  // LUT is made with Command::WAIT_UNTIL_COMPLETED; both come from `library_path`.
  CLutTransform(CommandQueue command_queue, const CLut& source, Type type, size_t size,
                const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction, bool wait_until_completed,
                const std::string& library_path);

  const std::shared_ptr<TextureHolder>& get_texture() override { return destination_->get_texture(); }
  const std::shared_ptr<TextureHolder>& get_texture() const override { return destination_->get_texture(); }
  size_t get_lut_size() const override { return size_; }
  Type get_lut_type() const override { return type_; }

  const std::string& get_function_name() const { return function_name_; }
  const _VLBR_StreamSpace_& get_space() const { return space_; }
  VLBR_TransformDirection get_direction() const { return direction_; }

 private:
  size_t size_;
  Type type_;
  std::string function_name_;
  _VLBR_StreamSpace_ space_;
  VLBR_TransformDirection direction_;
  std::shared_ptr<CLut> destination_;
};

}  // namespace velumbra
