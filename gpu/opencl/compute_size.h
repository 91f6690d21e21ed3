#pragma once
// How a dispatch grid becomes work-groups, from the kernel's SIMD width (preferred work-group size
// multiple) and its work-group limit.
//
// What the group size does on PoCL's CPU device (3.1, LLVM 15), where a work-group runs as a loop
// over its work-items, compiled per group size. No group size makes a kernel of this library run
// several texels per instruction (POCL_VECTORIZER_REMARKS=1 names why, per kernel):
// - a loop of 8 work-items (groups of the SIMD width) is unrolled whole before the loop
//   vectoriser runs, so there is no loop left to vectorise;
// - a wider loop holds float4 values (every texel), and the vectoriser widens scalar values only
//   ("instruction return type cannot be vectorized"); the driver runs its SLP pass on the
//   single-work-item kernel first, so RGBA code written with scalar floats is packed into float4
//   before the loop exists and fails the same way;
// - an early return leaves the loop with a second exit ("value that could not be identified as
//   reduction is used outside the loop"); a masked store or clamped position avoids that;
// - a kernel with an inner loop (blur taps) is tried on that loop only, not on the work-items.
// Only kernels of one float per work-item without an early return, in groups wider than 8
// (64 tried), vectorise (8 wide). What a wider group does buy is fewer groups: the driver works out what all
// work-items share (arguments, uniform arithmetic) once per group, ahead of the loop, and an HD
// frame is 260 thousand groups of 8. A kernel that gains from that says so with
// work_group_size_hint (kernel_stream_transform: 128); the default stays the SIMD width.
// Kernels whose neighbourhood work dominates do it by hand instead: the fast blur, the edge map,
// the saturation average and the bicubic enlargement let one work-item in four compute a run of
// four texels of a row, as float8 pairs of texels or with four texels' values side by side in
// the lanes of a float4; the grid stays one item per texel.

#include <cstddef>

#include "gpu/command_encoder.h"

namespace velumbra::opencl {

struct ThreadSizes {
  size_t width = 0;
  size_t height = 0;
  size_t depth = 0;
  bool operator==(const ThreadSizes&) const = default;
};

struct ComputeSize {
  ThreadSizes threads;  // per work-group (the local size)
  ThreadSizes groups;   // work-group count; global size = groups x threads
  bool operator==(const ComputeSize&) const = default;
};

// Depth 1: groups one SIMD width wide and one row high, so a row maps to consecutive threads.
// Otherwise groups eight slices deep. Per-group sizes never drop to 0 and never exceed the
// work-group limit, also on devices with a small one.
ComputeSize get_compute_size(CommandEncoder::Size size, size_t simd_width, size_t max_threads);

// The general rules that dispatches do not use: depth 1 gives groups several rows high.
ThreadSizes get_threads_per_threadgroup(size_t simd_width, size_t max_threads, int width, int height, int depth);
ThreadSizes get_thread_groups(size_t simd_width, size_t max_threads, int width, int height, int depth);

}  // namespace velumbra::opencl
