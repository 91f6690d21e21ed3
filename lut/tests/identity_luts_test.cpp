// Identity LUTs: what each dispatches (through the recorder), the sizes refused, and what the
// device writes.

#include "lut/identity_luts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gpu/testing/dispatch_recorder.h"
#include "lut/tests/lut_test_support.h"

namespace velumbra {
namespace {

using testing::bytes_of;
using testing::DispatchRecorder;
using testing::kernel_library;
using testing::queue;

using Make = std::function<std::unique_ptr<CLutIdentity>()>;

// The factories return a deferred construction, so each test can start its recorder first and have
// the constructor run, or throw, under it. The size is captured by value because the lambda
// outlives this call.
Make one_d(size_t size) {
  return [size] { return std::make_unique<CLut1DIdentity>(queue(), size, false, kernel_library()); };
}
Make square(size_t size) {
  return [size] { return std::make_unique<CLut2DIdentity>(queue(), size, false, kernel_library()); };
}
Make three_d(unsigned int size) {
  return [size] { return std::make_unique<CLut3DIdentity>(queue(), size, false, kernel_library()); };
}

// Each identity must run one kernel over its own texture, with the grid equal to the texture's
// size so that every texel is written.
TEST(IdentityLut, MakesItsTextureAndFillsItOnce) {
  struct Case {
    const char* name;
    Make make;
    const char* function;
    size_t width, height, depth;
    // Set for the square kind alone, which binds it as a third argument; empty means that just the
    // texture and the float pair are bound.
    std::optional<unsigned int> level;
    size_t lut_size;
    CLut::Type type;
  };
  // A square's size is its points per axis, level^2, and its side is size x level: 64 points give
  // level 8 and a side of 64 x 8 = 512, and 4 points give level 2 and a side of 8.
  const Case cases[] = {
      {"1D of 33: the 3D shape, read as 3D", one_d(33), "kernel_make1DLut", 33, 33, 33, {}, 33, CLut::Type::lut_3d},
      {"3D of 33", three_d(33), "kernel_make3DLut", 33, 33, 33, {}, 33, CLut::Type::lut_3d},
      {"3D of 2", three_d(2), "kernel_make3DLut", 2, 2, 2, {}, 2, CLut::Type::lut_3d},
      {"square of 64: level 8", square(64), "kernel_make2DLut", 512, 512, 1, 8u, 64, CLut::Type::square},
      {"square of 4: level 2", square(4), "kernel_make2DLut", 8, 8, 1, 2u, 4, CLut::Type::square},
  };
  for (const Case& c : cases) {
    // Declared before the LUT is made, since the constructor itself dispatches.
    DispatchRecorder recorder;
    const std::unique_ptr<CLutIdentity> lut = c.make();
    const testing::Dispatch& d = recorder.only();
    EXPECT_EQ(d.function, c.function) << c.name;
    // Stops the test on a null texture, which is dereferenced below.
    ASSERT_TRUE(lut->get_texture()) << c.name;
    EXPECT_TRUE(d.binds(0, lut->get_texture())) << c.name;
    EXPECT_EQ(d.bytes(1), bytes_of(math::float2{1.0f, 0.0f})) << c.name;
    if (c.level) {
      EXPECT_EQ(d.value<unsigned int>(2), *c.level) << c.name;
    }
    // The exact count catches a stray binding, such as a level passed to a grid kernel.
    EXPECT_EQ(d.arguments.size(), c.level ? 3u : 2u) << c.name;
    const TextureHolder& texture = *lut->get_texture();
    EXPECT_EQ(texture.get_desc(), TextureDesc::rgba32float(c.width, c.height, c.depth)) << c.name;
    EXPECT_EQ(d.grid, (CommandEncoder::Size{c.width, c.height, c.depth})) << c.name;
    EXPECT_EQ(lut->get_lut_size(), c.lut_size) << c.name;
    EXPECT_EQ(lut->get_lut_type(), c.type) << c.name;
    EXPECT_FALSE(d.waits) << c.name << ": the wait flag is the caller's";
  }
}

TEST(IdentityLut, RefusesSizesOutsideTheGridRangeBeforeMakingAnything) {
  struct Case {
    const char* name;
    Make make;
  };
  // The square cases separate two rules. 33 and 2 are not perfect squares, while 0, 1 and 324 are
  // and so must fail on the range of 2 to 256 instead.
  const Case cases[] = {
      {"1D of 0", one_d(0)},           {"1D of 1 (divides by n - 1)", one_d(1)}, {"1D of 257", one_d(257)},
      {"3D of 0", three_d(0)},         {"3D of 1", three_d(1)},                  {"3D of 257", three_d(257)},
      {"square of 33, not a square", square(33)}, {"square of 2", square(2)},   {"square of 1", square(1)},
      {"square of 0", square(0)},      {"square of 324 = 18^2, past 256", square(324)},
  };
  for (const Case& c : cases) {
    DispatchRecorder recorder;
    EXPECT_THROW(c.make(), std::invalid_argument) << c.name;
    // An empty recorder shows that the size is checked before the kernel runs, not after.
    EXPECT_TRUE(recorder.dispatches().empty()) << c.name;
  }
}

TEST(IdentityLut, DeviceWritesEveryGridPointsColour) {
  const float tolerance = 1e-7f;  // a device's division may round differently from the host's
  // n - 1 is 1, 4 and 16 here, so the expected values are exact floats. The squares of level 2 and
  // 4 below divide by 3 and 15, where rounding can show.
  for (size_t n : {2u, 5u, 17u}) {
    const std::vector<float> expected = testing::grid(n, testing::identity);
    // The wait flag is true here, unlike in the factories above, because the texels are read back
    // straight away.
    CLut3DIdentity three(queue(), static_cast<unsigned int>(n), true, kernel_library());
    EXPECT_TRUE(testing::texels_near(testing::read(three.get_texture()), expected, tolerance)) << "3D of " << n;
    // Compared with the same n^3 grid as the 3D kind: the 1D identity fills the whole volume, not
    // a single row.
    CLut1DIdentity one(queue(), n, true, kernel_library());
    EXPECT_TRUE(testing::texels_near(testing::read(one.get_texture()), expected, tolerance)) << "1D of " << n;
  }
  // Level 3 gives 9 points per axis and a 27-pixel side, which covers a layout whose sizes are not
  // powers of two.
  for (size_t level : {2u, 3u, 4u}) {
    CLut2DIdentity lut(queue(), level * level, true, kernel_library());
    EXPECT_TRUE(testing::texels_near(testing::read(lut.get_texture()), testing::square_image(level, testing::identity),
                                     tolerance))
        << "square of level " << level;
  }
}

}  // namespace
}  // namespace velumbra
