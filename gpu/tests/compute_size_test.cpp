// Work-group sizes of a dispatch grid.

#include "gpu/opencl/compute_size.h"

#include <gtest/gtest.h>

namespace velumbra::opencl {
namespace {

// In `expected` the first triple is the threads in one group and the second the number of groups.
// In the first row, 1920 / 32 gives 60 groups across.
struct SizeCase {
  const char* name;
  CommandEncoder::Size grid;
  size_t simd_width;
  size_t max_threads;
  ComputeSize expected;
};

// Group counts round up, so the groups cover the grid even when it does not divide evenly: 65
// texels in groups of 4, 32 and 8 need 17, 3 and 9 groups, and 100 in groups of 16 need 7.
TEST(ComputeSize, GroupsFollowSimdWidthAndLimit) {
  const SizeCase cases[] = {
      {"HD frame: one SIMD-wide row per group", {1920, 1080, 1}, 32, 1024, {{32, 1, 1}, {60, 1080, 1}}},
      {"65^3 LUT: groups eight slices deep", {65, 65, 65}, 32, 1024, {{4, 32, 8}, {17, 3, 9}}},
      {"width 1, depth 1: one group per row", {1, 7, 1}, 32, 1024, {{32, 1, 1}, {1, 7, 1}}},
      {"depth 9: two groups in depth", {16, 16, 9}, 32, 1024, {{4, 32, 8}, {4, 1, 2}}},
      {"height 1 volume keeps one group high", {8, 1, 4}, 32, 1024, {{4, 32, 8}, {2, 1, 1}}},
      // A small group limit made the per-group height 0 (a division by zero further on) and
      // eight slices per group passed the limit.
      {"small group limit", {9, 9, 9}, 4, 4, {{1, 1, 4}, {9, 9, 3}}},
      {"SIMD width above the limit", {100, 2, 1}, 64, 16, {{16, 1, 1}, {7, 2, 1}}},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(get_compute_size(c.grid, c.simd_width, c.max_threads), c.expected) << c.name;
  }
}

// The grid is deeper than one slice, so depth takes part in the product. The lower bound catches a
// dimension that became 0, which would make the whole product 0.
TEST(ComputeSize, NoGroupExceedsTheLimit) {
  for (size_t simd : {1, 3, 8, 16, 32, 64}) {
    for (size_t max : {1, 2, 7, 64, 256, 1000, 1024}) {
      ThreadSizes t = get_compute_size({33, 17, 5}, simd, max).threads;
      EXPECT_GE(t.width * t.height * t.depth, 1u);
      EXPECT_LE(t.width * t.height * t.depth, max) << "simd " << simd << " max " << max;
    }
  }
}

// Unlike get_compute_size, which gives this frame one row per group, these rules fill the limit:
// 1024 / 32 = 32 rows, and 1080 / 32 rounds up to 34 groups. A width of 0 still yields one group.
TEST(ComputeSize, GeneralRulesGroupSeveralRowsForImages) {
  EXPECT_EQ(get_threads_per_threadgroup(32, 1024, 1920, 1080, 1), (ThreadSizes{32, 32, 1}));
  EXPECT_EQ(get_thread_groups(32, 1024, 1920, 1080, 1), (ThreadSizes{60, 34, 1}));
  EXPECT_EQ(get_thread_groups(32, 1024, 0, 1, 1), (ThreadSizes{1, 1, 1}));
  EXPECT_EQ(get_thread_groups(32, 1024, 65, 65, 65), (ThreadSizes{17, 3, 9}));
}

}  // namespace
}  // namespace velumbra::opencl
