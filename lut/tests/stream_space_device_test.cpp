// Builds the stream-space layout header with the OpenCL C compiler and has a kernel read a packed
// record, so a layout that the device compiler lays out differently from the host fails here.

#include <CL/cl.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "lut/stream_space.h"

namespace velumbra {
namespace {

// Each output word carries one field. as_uint passes the bits of a float unchanged, so the host
// can compare exactly, and the last word reports the record size as the device compiler sees it.
const char* kKernel = R"CL(
__kernel void read_space(VLBR_StreamSpace space, __global uint* out) {
  out[0] = (uint)space.type;
  out[1] = space.space_flag;
  out[2] = space.function_is_identity;
  out[3] = (uint)space.first_matrix.rows;
  out[4] = space.first_matrix.state[1];
  out[5] = as_uint(space.first_matrix.elements[5]);
  out[6] = as_uint(space.second_matrix.elements[15]);
  out[7] = space.gamma.enabled;
  out[8] = as_uint(space.gamma.values[5]);
  out[9] = as_uint(space.curve_parameters.values[0]);
  out[10] = space.extra_parameters[15];
  out[11] = space.lut_is_identity;
  out[12] = space.forward_lut.size;
  out[13] = space.inverse_lut.enabled;
  out[14] = space.inverse_lut.channels;
  out[15] = (uint)sizeof(VLBR_StreamSpace);
}
)CL";

// Owns one OpenCL object and releases it with its release function.
template <auto Release>
struct Releaser {
  // unique_ptr calls its deleter only for a non-null handle, so an object whose creation failed is
  // not released.
  void operator()(auto object) const { Release(object); }
};
// OpenCL handles are pointers to opaque structs. Removing the pointer here makes unique_ptr store
// exactly the handle type again.
template <typename Handle, auto Release>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Releaser<Release>>;

// The first device of the first platform, or none.
cl_device_id first_device() {
  cl_platform_id platform;
  cl_uint count = 0;
  if (clGetPlatformIDs(1, &platform, &count) != CL_SUCCESS || count == 0) return nullptr;
  cl_device_id device;
  // A platform without devices reports an error or a zero count. Both end as a null device, which
  // skips the test instead of failing it.
  if (clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 1, &device, &count) != CL_SUCCESS || count == 0)
    return nullptr;
  return device;
}

TEST(StreamSpaceDevice, KernelReadsEveryFieldWhereTheHostPutIt) {
  cl_device_id device = first_device();
  if (!device) GTEST_SKIP() << "no OpenCL device";

  cl_int status = CL_SUCCESS;
  // Locals are destroyed in reverse order, so the context declared first is released after the
  // queue, program, kernel and buffer made from it.
  Owned<cl_context, clReleaseContext> context(
      clCreateContext(nullptr, 1, &device, nullptr, nullptr, &status));
  ASSERT_EQ(status, CL_SUCCESS);
  Owned<cl_command_queue, clReleaseCommandQueue> queue(
      clCreateCommandQueue(context.get(), device, 0, &status));
  ASSERT_EQ(status, CL_SUCCESS);

  // The layout header is compiled as OpenCL C here, in front of the kernel that uses its struct.
  const std::string source = std::string("#include \"lut/stream_space_abi.h\"\n") + kKernel;
  const char* text = source.c_str();
  Owned<cl_program, clReleaseProgram> program(
      clCreateProgramWithSource(context.get(), 1, &text, nullptr, &status));
  ASSERT_EQ(status, CL_SUCCESS);
  // The -I option points the device compiler at the source tree, so that tree must be present when
  // the test runs, not only when it is built.
  if (clBuildProgram(program.get(), 1, &device, "-cl-std=CL1.2 -I " VELUMBRA_SOURCE_DIR, nullptr,
                     nullptr) != CL_SUCCESS) {
    size_t size = 0;
    // The first call asks only for the log length, and the second fills a string of that length.
    clGetProgramBuildInfo(program.get(), device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
    std::string log(size, '\0');
    clGetProgramBuildInfo(program.get(), device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr);
    FAIL() << log;
  }
  Owned<cl_kernel, clReleaseKernel> kernel(clCreateKernel(program.get(), "read_space", &status));
  ASSERT_EQ(status, CL_SUCCESS);

  _VLBR_StreamSpace_ space;
  space.type = 30;
  space.space_flag = true;
  space.function_is_identity = true;
  space.first_matrix(1, 1) = 0.75f;   // column-major element 5
  space.second_matrix(3, 3) = -2.5f;  // element 15
  // The last gamma value and the first curve value are set because they lie at the facing ends of
  // the two blocks, where a shift of a few bytes would show.
  space.gamma = {true, {0, 0, 0, 0, 0, 6.5f}};
  space.curve_parameters = {false, {0.125f, 0, 0, 0, 0, 0}};
  space.extra_parameters[15] = 0x5A;
  // This call replaces both LUT blocks and the identity flag, so it must come before the two edits
  // below. The other way round, the kernel would read size 4 and 0 channels instead of 65 and 4.
  space.set_lut_part(stream_space_transform_lut_identity());
  space.forward_lut.size = 65;
  space.inverse_lut.channels = 4;
  const VLBR_StreamSpace image = pack_stream_space(space);

  // No expected word equals 0xFFFFFFFF, so a slot that is not overwritten cannot pass.
  std::vector<uint32_t> out(16, 0xFFFFFFFFu);
  // Write-only describes the kernel's access. The host may still read the buffer back.
  Owned<cl_mem, clReleaseMemObject> buffer(
      clCreateBuffer(context.get(), CL_MEM_WRITE_ONLY, out.size() * 4, nullptr, &status));
  ASSERT_EQ(status, CL_SUCCESS);
  cl_mem buffer_handle = buffer.get();
  // The record is passed by value, and OpenCL rejects an argument whose size differs from the
  // device's own struct. A size mismatch therefore fails here, before the kernel runs.
  ASSERT_EQ(clSetKernelArg(kernel.get(), 0, sizeof image, &image), CL_SUCCESS);
  // A buffer argument is passed as the address of its handle, which is why the handle needs a
  // variable of its own.
  ASSERT_EQ(clSetKernelArg(kernel.get(), 1, sizeof buffer_handle, &buffer_handle), CL_SUCCESS);
  const size_t one = 1;
  ASSERT_EQ(clEnqueueNDRangeKernel(queue.get(), kernel.get(), 1, nullptr, &one, &one, 0, nullptr,
                                   nullptr),
            CL_SUCCESS);
  // The queue was made without out-of-order execution, so the read follows the kernel, and CL_TRUE
  // waits until the words have arrived in out.
  ASSERT_EQ(clEnqueueReadBuffer(queue.get(), buffer_handle, CL_TRUE, 0, out.size() * 4, out.data(),
                                0, nullptr, nullptr),
            CL_SUCCESS);

  // Entries follow the kernel's output order. The identity part supplies the 1 at index 11 and the
  // 1 at index 13, and the two edits after it supply 65 and 4.
  const uint32_t expected[16] = {30,
                                 1,
                                 1,
                                 4,
                                 3,
                                 std::bit_cast<uint32_t>(0.75f),
                                 std::bit_cast<uint32_t>(-2.5f),
                                 1,
                                 std::bit_cast<uint32_t>(6.5f),
                                 std::bit_cast<uint32_t>(0.125f),
                                 0x5A,
                                 1,
                                 65,
                                 1,
                                 4,
                                 480};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], expected[i]) << "output " << i;
}

}  // namespace
}  // namespace velumbra
