#include <gtest/gtest.h>

#include "core/math.h"

namespace velumbra::math {
namespace {

// The GPU passes copy these element arrays into kernel arguments, so the element widths are part
// of the argument layout.
TEST(Math, ElementWidthsAreFixed) {
  float3 f{1.0f, 2.0f, 3.0f};
  EXPECT_EQ(sizeof(float3::elem_type), 4u);
  EXPECT_EQ(f.n_elem, 3u);
  EXPECT_EQ(reinterpret_cast<const char*>(f.memptr() + 3) - reinterpret_cast<const char*>(f.memptr()), 12);
  EXPECT_EQ(f(2), 3.0f);
  EXPECT_EQ(sizeof(uint4::elem_type), 4u);
  EXPECT_EQ(sizeof(int2::elem_type), 4u);
  EXPECT_EQ(sizeof(bool3::elem_type), 1u);
  EXPECT_EQ(bool4().n_elem, 4u);
  EXPECT_EQ(float4x4().n_elem, 16u);
  EXPECT_EQ(float3x3().n_rows, 3u);
}

}  // namespace
}  // namespace velumbra::math
