#pragma once
// The byte size of a kernel argument from the type name the driver reports, so that a value of
// the wrong layout (a 16-byte float4 where the kernel takes a 12-byte vlbr_float3) is refused
// when it is set. Some drivers (PoCL among them) do not check by-value sizes themselves.

#include <cstddef>
#include <string>

namespace velumbra::opencl {

// 0 for a type this table does not know (records of a pass's own); pointers are a cl_mem.
size_t argument_size(const std::string& type_name);

}  // namespace velumbra::opencl
