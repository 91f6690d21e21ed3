// LUT conversions on the host side, through the recorder: which function, into which identity,
// bound how; and what is refused before anything runs.

#include "lut/lut_transform.h"

#include <gtest/gtest.h>

#include "gpu/testing/dispatch_recorder.h"
#include "lut/tests/lut_test_support.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::TextureLut;
using Type = CLut::Type;

// A source of each kind with 4 grid points per axis (a square of level 2 is 8 x 8).
TextureLut source_of(Type type) {
  // Four points per axis make level 2, since 2^2 = 4, and a side of 4 x 2 = 8. The other kinds
  // share a 4 x 4 x 4 texture, whose 64 texels are also the size^3 that a Hald source must have.
  // No texel values are given, as these tests look at dispatches and not at colours.
  if (type == Type::square) return TextureLut(make_texture(8, 8), type, 4);
  return TextureLut(make_texture(4, 4, 4), type, 4);
}

// Wait defaults to false, so a conversion that waits does so by its own choice and not because the
// test asked for it.
CLutTransform convert(const CLut& source, Type type, size_t size, bool wait = false) {
  return CLutTransform(queue(), source, type, size, _VLBR_StreamSpace_(), VLBR_TransformDirectionForward, wait,
                       kernel_library());
}

// Covers the four source kinds against the three kinds that can be a target; Hald as a target is
// among the refusals tested further down.
TEST(LutTransform, ChoosesTheFunctionAndIdentityByKinds) {
  struct Case {
    Type source, target;
    const char* identity;
    const char* function;
  };
  // Some pairs share a kernel. 1D to 1D uses the 3D resampler because the 1D kind has the 3D
  // shape, and the Hald rows name the same kernels as the lut_3d rows because a Hald source is
  // first copied into a 3D texture.
  const Case cases[] = {
      {Type::lut_1d, Type::lut_1d, "kernel_make1DLut", "kernel_resample3DLut_to_3DLut"},
      {Type::lut_1d, Type::square, "kernel_make2DLut", "kernel_convert1DLut_to_2DLut"},
      {Type::lut_1d, Type::lut_3d, "kernel_make3DLut", "kernel_convert1DLut_to_3DLut"},
      {Type::square, Type::lut_1d, "kernel_make1DLut", "kernel_convert2DLut_to_1DLut"},
      {Type::square, Type::square, "kernel_make2DLut", "kernel_resample2DLut_to_2DLut"},
      {Type::square, Type::lut_3d, "kernel_make3DLut", "kernel_convert2DLut_to_3DLut"},
      {Type::lut_3d, Type::lut_1d, "kernel_make1DLut", "kernel_convert3DLut_to_1DLut"},
      {Type::lut_3d, Type::square, "kernel_make2DLut", "kernel_convert3DLut_to_2DLut"},
      {Type::lut_3d, Type::lut_3d, "kernel_make3DLut", "kernel_resample3DLut_to_3DLut"},
      {Type::hald, Type::lut_1d, "kernel_make1DLut", "kernel_convert3DLut_to_1DLut"},
      {Type::hald, Type::square, "kernel_make2DLut", "kernel_convert3DLut_to_2DLut"},
      {Type::hald, Type::lut_3d, "kernel_make3DLut", "kernel_resample3DLut_to_3DLut"},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(int(c.source)) + " to " + std::to_string(int(c.target));
    const TextureLut source = source_of(c.source);
    DispatchRecorder recorder;
    const CLutTransform lut = convert(source, c.target, 0, false);
    // The order matters: the identity fills the result first, and the conversion then works on it.
    // This is an ASSERT because the two dispatches are indexed below.
    ASSERT_EQ(recorder.names(), (std::vector<std::string>{c.identity, c.function})) << name;
    EXPECT_EQ(lut.get_function_name(), c.function) << name;
    EXPECT_EQ(lut.get_lut_type(), c.target) << name;
    EXPECT_EQ(lut.get_lut_size(), 4u) << name << ": size 0 takes the source's";

    const testing::Dispatch& identity = recorder.dispatches()[0];
    const testing::Dispatch& conversion = recorder.dispatches()[1];
    EXPECT_EQ(identity.library_path, kernel_library()) << name << ": the identity uses the transform's library";
    // The conversion's own wait argument, false here, does not reach the identity, which keeps the
    // default of Command.
    EXPECT_EQ(identity.waits, Command::WAIT_UNTIL_COMPLETED) << name;
    EXPECT_TRUE(conversion.waits) << name << ": conversions always wait";
    EXPECT_EQ(conversion.library_path, kernel_library()) << name;

    const std::shared_ptr<TextureHolder>& result = lut.get_texture();
    EXPECT_TRUE(identity.binds(0, result)) << name;
    // The result is bound at both 0 and 1: the conversion runs in place, taking the identity
    // colour already in each texel as its input and writing the converted colour over it. The
    // source LUT is bound separately, at 2.
    EXPECT_TRUE(conversion.binds(0, result)) << name;
    EXPECT_TRUE(conversion.binds(1, result)) << name;
    // The grid follows the result and not the source, so each destination texel is visited
    // whatever the source's shape.
    EXPECT_EQ(conversion.grid, (CommandEncoder::Size{result->get_width(), result->get_height(), result->get_depth()}))
        << name;
    if (c.source == Type::hald) {
      // The Hald image is read through its 3D copy.
      const std::shared_ptr<TextureHolder>& copy = conversion.at(2).texture;
      ASSERT_TRUE(copy) << name;
      EXPECT_NE(copy, source.get_texture()) << name;
      EXPECT_EQ(copy->get_desc(), TextureDesc::rgba32float(4, 4, 4)) << name;
    } else {
      EXPECT_TRUE(conversion.binds(2, source.get_texture())) << name;
    }
    // A square of 4 points is 8 x 8 with depth 1, and the other targets are 4 x 4 x 4.
    const size_t side = c.target == Type::square ? 8 : 4;
    EXPECT_EQ(result->get_desc(), TextureDesc::rgba32float(side, side, c.target == Type::square ? 1 : 4)) << name;
  }
}

// Size 0 takes over the source's 64 points, so the 512 x 512 square becomes a 64^3 grid. An
// explicit size wins over the source's, so the 33 grid becomes 65^3.
TEST(LutTransform, SizesTheDestinationByTheTargetSize) {
  const TextureLut square(make_texture(512, 512), Type::square, 64);
  const TextureLut grid(make_texture(33, 33, 33), Type::lut_3d, 33);
  DispatchRecorder recorder;
  const CLutTransform from_square = convert(square, Type::lut_3d, 0);
  EXPECT_EQ(from_square.get_texture()->get_desc(), TextureDesc::rgba32float(64, 64, 64));
  EXPECT_EQ(from_square.get_lut_size(), 64u);
  const CLutTransform resampled = convert(grid, Type::lut_3d, 65);
  EXPECT_EQ(resampled.get_function_name(), "kernel_resample3DLut_to_3DLut");
  EXPECT_EQ(resampled.get_texture()->get_desc(), TextureDesc::rgba32float(65, 65, 65));
  EXPECT_EQ(resampled.get_lut_size(), 65u);
}

// Each refusal must come before the identity is made. As that is the first dispatch, a check made
// too late would leave it in the recorder.
TEST(LutTransform, RefusesBeforeDispatchingAnything) {
  const TextureLut no_texture(nullptr, Type::square, 64);
  const TextureLut short_hald(make_texture(9, 7), Type::hald, 4);  // 63 texels, 64 needed
  // The texture is a valid one, so the kind alone is the reason for the refusal.
  const TextureLut unknown_kind(make_texture(4, 4, 4), static_cast<Type>(9), 4);
  // The request of 0 resolves to this source's size of 1, below the smallest grid of 2, so the
  // limit has to be tested after the 0 has been replaced.
  const TextureLut tiny(make_texture(1, 1, 1), Type::lut_3d, 1);
  struct Case {
    std::string name;
    const CLut* source;
    Type target;
    size_t size;
  };
  // The cases hold plain pointers, so the LUTs they point to must stay alive until the last loop
  // has run.
  std::vector<Case> cases = {
      {"a source without a texture", &no_texture, Type::lut_3d, 0},
      {"a Hald source with fewer than size^3 texels", &short_hald, Type::lut_3d, 0},
      {"an unknown source kind", &unknown_kind, Type::lut_3d, 0},
      {"a source of size 1, taken as the target size", &tiny, Type::lut_3d, 0},
  };
  const TextureLut sources[] = {source_of(Type::lut_1d), source_of(Type::square), source_of(Type::lut_3d),
                                source_of(Type::hald)};
  // Iterating by reference is required: the address of a loop copy would dangle once its iteration
  // ended. Each of the four kinds adds four cases, 16 on top of the four above, so a bad target is
  // refused whatever the source.
  for (const TextureLut& source : sources) {
    const std::string kind = std::to_string(int(source.get_lut_type()));
    // Targets outside the table: the Hald kind and beyond.
    cases.push_back({"kind " + kind + " to Hald", &source, Type::hald, 4});
    cases.push_back({"kind " + kind + " to kind 7", &source, static_cast<Type>(7), 4});
    // 5 lies within the grid range but is not a perfect square, so no level exists for it.
    cases.push_back({"kind " + kind + " to a square of 5 points", &source, Type::square, 5});
    // One past the upper limit of 256.
    cases.push_back({"kind " + kind + " to 257 points", &source, Type::lut_3d, 257});
  }
  for (const Case& c : cases) {
    // A new recorder for each case, so a dispatch from one cannot be blamed on the next.
    DispatchRecorder recorder;
    EXPECT_THROW(convert(*c.source, c.target, c.size), std::invalid_argument) << c.name;
    EXPECT_TRUE(recorder.dispatches().empty()) << c.name;
  }
}

}  // namespace
}  // namespace velumbra
