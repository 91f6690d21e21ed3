/*
 * Looks up the byte size of a kernel argument by its type name, where 0 means unknown, not empty.
 */
#include "gpu/opencl/argument_size.h"

#include <CL/cl.h>

#include <map>

namespace velumbra::opencl {

size_t argument_size(const std::string& type_name) {
  if (type_name.empty()) return 0;
  // Tested before the table, so "float4*" gives the size of a handle and not the 16 bytes of
  // float4.
  if (type_name.back() == '*') return sizeof(cl_mem);
  // OpenCL stores a three-component vector in the space of four, hence 16 for float3, while
  // vlbr_float3 counts three packed floats, 12.
  static const std::map<std::string, size_t> sizes = {
      {"bool", 1},          {"char", 1},           {"uchar", 1},          {"vlbr_bool", 1},
      {"short", 2},         {"ushort", 2},         {"int", 4},            {"uint", 4},
      {"float", 4},         {"long", 8},           {"ulong", 8},          {"char2", 2},
      {"uchar2", 2},        {"char4", 4},          {"uchar4", 4},         {"short2", 4},
      {"ushort2", 4},       {"short4", 8},         {"ushort4", 8},        {"int2", 8},
      {"uint2", 8},         {"float2", 8},         {"int4", 16},          {"uint4", 16},
      {"float4", 16},       {"float3", 16},        {"int3", 16},          {"uint3", 16},
      {"float8", 32},       {"float16", 64},       {"vlbr_float3", 12},   {"vlbr_int3", 12},
      {"vlbr_uint3", 12},   {"vlbr_bool3", 3},     {"vlbr_float2x2", 16}, {"vlbr_float3x3", 36},
      {"vlbr_float4x4", 64}, {"vlbr_uchar", 1},    {"vlbr_uint", 4},      {"vlbr_int", 4},
      {"vlbr_float", 4},
  };
  auto found = sizes.find(type_name);
  return found == sizes.end() ? 0 : found->second;
}

}  // namespace velumbra::opencl
