/*
 * Converts a LUT from one kind and size to another on the GPU. CLutTransform picks the function
 * for the pair of kinds, makes an identity LUT of the target kind and runs the function with that
 * as destination. A Hald source is first copied through the CPU into a 3D texture, since the
 * functions chosen for it take a 3D source. All the work happens in the constructors, so a
 * finished object already holds its result and any failure is an exception.
 */
#include "lut/lut_transform.h"

#include <span>
#include <stdexcept>
#include <vector>

#include "core/error.h"
#include "gpu/command.h"
#include "lut/identity_luts.h"

namespace velumbra {
namespace {

int kind(CLut::Type type) { return static_cast<int>(type); }

// The conversion function from a source kind to a target kind; a Hald source is read through
// its 3D copy. Throws std::invalid_argument for a pair outside the table.
const char* conversion_function(CLut::Type source, CLut::Type target) {
  using Type = CLut::Type;
  // Hald is a source kind only and is refused here. With the target limited to three kinds, the
  // last branch of each choice below can only mean 3D.
  if (target != Type::lut_1d && target != Type::square && target != Type::lut_3d)
    throw std::invalid_argument(message_string("CLutTransform: target LUT kind %d is not 1D (0), square (1) or 3D (2)",
                                               kind(target)));
  switch (source) {
    case Type::lut_1d:
      // A 1D target is a size x size x size texture too (see CLut1DIdentity), which is why a 3D
      // resampling function serves this pair.
      return target == Type::lut_1d   ? "kernel_resample3DLut_to_3DLut"
             : target == Type::square ? "kernel_convert1DLut_to_2DLut"
                                      : "kernel_convert1DLut_to_3DLut";
    case Type::square:
      return target == Type::lut_1d   ? "kernel_convert2DLut_to_1DLut"
             : target == Type::square ? "kernel_resample2DLut_to_2DLut"
                                      : "kernel_convert2DLut_to_3DLut";
    case Type::lut_3d:
    case Type::hald:
      return target == Type::lut_1d   ? "kernel_convert3DLut_to_1DLut"
             : target == Type::square ? "kernel_convert3DLut_to_2DLut"
                                      : "kernel_resample3DLut_to_3DLut";
  }
  // Reached only by a value outside the four kinds, for instance one cast from an integer.
  throw std::invalid_argument(message_string("CLutTransform: source LUT kind %d is not known", kind(source)));
}

// The identity LUT of the target kind, the conversion's destination.
std::shared_ptr<CLut> make_identity(CommandQueue command_queue, CLut::Type type, size_t size,
                                    const std::string& library_path) {
  const bool wait = Command::WAIT_UNTIL_COMPLETED;
  switch (type) {
    case CLut::Type::lut_1d: return std::make_shared<CLut1DIdentity>(command_queue, size, wait, library_path);
    case CLut::Type::square: return std::make_shared<CLut2DIdentity>(command_queue, size, wait, library_path);
    default:
      // The check must come before the narrowing cast: where size_t has 64 bits, 4294967329 would
      // otherwise shrink to 33 and pass as a valid size.
      return std::make_shared<CLut3DIdentity>(command_queue, static_cast<unsigned int>(checked_lut_size(size, "CLutTransform")),
                                              wait, library_path);
  }
}

}  // namespace

CLutTransformFunction::CLutTransformFunction(CommandQueue command_queue, const std::string& function_name,
                                             const std::shared_ptr<TextureHolder>& source,
                                             const std::shared_ptr<TextureHolder>& destination,
                                             bool wait_until_completed, const std::string& library_path)
    : Function(command_queue, function_name, wait_until_completed, library_path) {
  if (!source || !destination)
    throw std::invalid_argument(message_string("%s: the LUT conversion has no %s texture", function_name.c_str(),
                                               source ? "destination" : "source"));
  // The destination is bound at both 0 and 1 and the source at 2. The grid follows the
  // destination, so the target's size, not the source's, sets the amount of work.
  execute([&](CommandEncoder& encoder) {
    encoder.set(destination, 0);
    encoder.set(destination, 1);
    encoder.set(source, 2);
    return CommandEncoder::Size{destination->get_width(), destination->get_height(), destination->get_depth()};
  });
}

CLutHaldTo3DTransform::CLutHaldTo3DTransform(CommandQueue command_queue, const CLut& source)
    : size_(checked_lut_size(source.get_lut_size(), "CLutHaldTo3DTransform")) {
  const std::shared_ptr<TextureHolder>& hald = source.get_texture();
  if (!hald) throw std::invalid_argument("CLutHaldTo3DTransform: the Hald LUT has no texture");
  // The size was checked in the initializer, so the cube cannot overflow. Size 64 needs 262144
  // texels, which a 512 x 512 image holds exactly.
  const size_t points = size_ * size_ * size_;
  const size_t texels = hald->get_width() * hald->get_height() * hald->get_depth();
  if (texels < points)
    throw std::invalid_argument(message_string(
        "CLutHaldTo3DTransform: the Hald LUT holds %zu texels (%zu x %zu x %zu), fewer than the %zu of size %zu", texels,
        hald->get_width(), hald->get_height(), hald->get_depth(), points, size_));
  std::vector<float> contents;
  if (const Error error = hald->get_contents(contents))
    throw std::runtime_error(message_string("CLutHaldTo3DTransform: the Hald LUT cannot be read: %s",
                                            error.message().c_str()));
  const TextureDesc desc = TextureDesc::rgba32float(size_, size_, size_);
  // The texels are taken over in the order they were read, without resampling, and those past
  // size^3 are left out. Four floats make a texel, so size 64 uploads 1048576 floats.
  texture_ = TextureHolder::Make(command_queue, desc, std::span<const float>(contents).first(points * 4));
}

// Size 0 takes over the source's size, which must then suit the target as well: a 3D source of
// size 33 cannot become a square LUT that way, as 33 is not a perfect square. An unsupported pair
// of kinds throws in the initializers, before any texture is made.
CLutTransform::CLutTransform(CommandQueue command_queue, const CLut& source, Type type, size_t size,
                             const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction,
                             bool /*wait_until_completed: conversions always wait*/, const std::string& library_path)
    : size_(size != 0 ? size : source.get_lut_size()),
      type_(type),
      function_name_(conversion_function(source.get_lut_type(), type)),
      space_(space),
      direction_(direction) {
  if (!source.get_texture())
    throw std::invalid_argument(message_string("CLutTransform: the source LUT (kind %d, size %zu) has no texture",
                                               kind(source.get_lut_type()), source.get_lut_size()));
  // Kept only while converting: the Hald source's 3D copy.
  std::unique_ptr<CLutHaldTo3DTransform> hald;
  // The copy must outlive the conversion below, which reads from it. It may go when the
  // constructor ends because that conversion is told to wait for the GPU.
  if (source.get_lut_type() == Type::hald) hald = std::make_unique<CLutHaldTo3DTransform>(command_queue, source);
  destination_ = make_identity(command_queue, type_, size_, library_path);
  CLutTransformFunction conversion(command_queue, function_name_, hald ? hald->get_texture() : source.get_texture(),
                                   destination_->get_texture(), true, library_path);
}

}  // namespace velumbra
