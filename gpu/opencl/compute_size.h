#pragma once
// How a dispatch grid becomes work-groups, from the kernel's SIMD width (preferred work-group size
// multiple) and its work-group limit.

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
