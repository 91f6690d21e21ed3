#pragma once
// The options the kernel library is built with, at run time and by the build-time check, so a
// library that passes the check builds the same way in the plug-in. Argument info feeds
// Function::get_arg_list.
//
// No option makes the per-texel kernels vectorise on PoCL's CPU device (gpu/opencl/compute_size.h
// says why): with -cl-mad-enable the copy kernels' remarks stay as they were, and
// -cl-fast-relaxed-math only lets the reductions of inner loops (blur taps) be reordered, which
// changes their sums, while its finite-math part would break the NaN handling of the LUT lookups.
// The driver refuses options it does not know (-fno-slp-vectorize, -mllvm ...).

namespace velumbra::opencl {

inline constexpr const char* kernel_build_options = "-cl-std=CL1.2 -cl-kernel-arg-info";

}  // namespace velumbra::opencl
