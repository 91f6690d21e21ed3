/*
 * Splits a grid into work-groups that fit the kernel's limit. The entry points first bound the raw
 * widths with limits, then take a flat shape for depth 1 or volume_threads otherwise, and round
 * the group counts up so that the whole grid is covered.
 */
#include "gpu/opencl/compute_size.h"

#include <algorithm>
#include <cstdint>

namespace velumbra::opencl {

namespace {

size_t ceil_div(size_t a, size_t b) { return (a + b - 1) / b; }

struct Limits {
  size_t simd;  // never above the limit and never 0
  size_t max;
};

// The limit is raised to 1 first because std::clamp needs a lower bound that is not above the
// upper one: (0, 0) gives {1, 1} and (16, 4) gives {4, 4}.
Limits limits(size_t simd_width, size_t max_threads) {
  size_t max = std::max<size_t>(max_threads, 1);
  return {std::clamp<size_t>(simd_width, 1, max), max};
}

// Threads per group of a 3D grid: (tew + 7) / 8 wide, ceil(mtt / width) / 8 high, 8 deep. The
// height is at least 1, and the depth shrinks where 8 slices would pass the group limit.
ThreadSizes volume_threads(Limits l) {
  size_t tw = (l.simd + 7) / 8;
  size_t th = std::max<size_t>(ceil_div(l.max, tw) / 8, 1);
  size_t td = 8;
  // SIMD width 22 with a limit of 22: 3 wide, 1 high and 8 deep makes 24, so the depth drops to 22
  // / 3 = 7.
  if (tw * th * td > l.max) td = std::max<size_t>(l.max / (tw * th), 1);
  return {tw, th, td};
}

ThreadSizes volume_groups(ThreadSizes threads, int width, int height, int depth) {
  auto count = [](int extent, size_t per_group) {
    size_t groups = extent > 0 ? ceil_div(static_cast<size_t>(extent), per_group) : 0;
    return std::max<size_t>(groups, 1);
  };
  return {count(width, threads.width), height == 1 ? 1 : count(height, threads.height),
          count(depth, threads.depth)};
}

}  // namespace

ComputeSize get_compute_size(CommandEncoder::Size size, size_t simd_width, size_t max_threads) {
  Limits l = limits(simd_width, max_threads);
  if (static_cast<uint32_t>(size.depth) == 1) {
    // A width of 1921 at SIMD width 8 gives 241 groups, so 1928 work-items run per row and the
    // last 7 lie outside the grid.
    return {{l.simd, 1, 1}, {ceil_div(size.width, l.simd), size.height, 1}};
  }
  ThreadSizes threads = volume_threads(l);
  return {threads, volume_groups(threads, static_cast<int>(size.width), static_cast<int>(size.height),
                                 static_cast<int>(size.depth))};
}

ThreadSizes get_threads_per_threadgroup(size_t simd_width, size_t max_threads, int, int, int depth) {
  Limits l = limits(simd_width, max_threads);
  if (depth == 1) return {l.simd, std::max<size_t>(l.max / l.simd, 1), 1};
  return volume_threads(l);
}

ThreadSizes get_thread_groups(size_t simd_width, size_t max_threads, int width, int height, int depth) {
  Limits l = limits(simd_width, max_threads);
  if (depth == 1) {
    ThreadSizes threads = get_threads_per_threadgroup(simd_width, max_threads, width, height, depth);
    // With SIMD width 8 and a limit of 256, groups are 8 x 32, so 1920 x 1080 needs 240 x 34 of
    // them.
    return volume_groups({l.simd, threads.height, 1}, width, height, 1);
  }
  return volume_groups(volume_threads(l), width, height, depth);
}

}  // namespace velumbra::opencl
