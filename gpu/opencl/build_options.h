#pragma once
// The options the kernel library is built with, at run time and by the build-time check, so a
// library that passes the check builds the same way in the plug-in. Argument info feeds
// Function::get_arg_list.

namespace velumbra::opencl {

inline constexpr const char* kernel_build_options = "-cl-std=CL1.2 -cl-kernel-arg-info";

}  // namespace velumbra::opencl
