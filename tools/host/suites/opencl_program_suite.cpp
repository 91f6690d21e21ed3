// The OpenCL program suite: builds a program on the host's own context.

#include <vector>

#include "tools/host/host.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// Compiles OpenCL source for the host's device and hands the built program to the caller, who then
// owns the reference. A failed build posts the compiler's log as an error message.
OfxStatus compileProgram(const char* source, int optional, void* result) {
  Host* host = Host::current();
  if (!host) return kOfxStatErrBadHandle;
  if (!source || !result) {
    host->record(Misuse{"compileProgram", kOfxStatErrValue, "OpenCL program", "", "null source or result"});
    return kOfxStatErrValue;
  }
  auto context = host->opencl();
  // The optional flag matters only here: without a context it gives kOfxStatReplyDefault instead
  // of a failure.
  if (!context) return optional ? kOfxStatReplyDefault : kOfxStatFailed;
  cl_int status = CL_SUCCESS;
  cl_program program = clCreateProgramWithSource((*context)->context(), 1, &source, nullptr, &status);
  if (status != CL_SUCCESS) return kOfxStatFailed;
  cl_device_id device = (*context)->device();
  status = clBuildProgram(program, 1, &device, "-cl-std=CL1.2", nullptr, nullptr);
  if (status != CL_SUCCESS) {
    size_t size = 0;
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
    // One zeroed byte beyond the reported size keeps the log a terminated string, even if the size
    // stays 0.
    std::vector<char> log(size + 1, '\0');
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr);
    host->post(Message{kOfxMessageError, "compileProgram", std::string("OpenCL build failed: ") + log.data(), false, nullptr});
    // The caller gets no program on this path, so the reference is dropped here.
    clReleaseProgram(program);
    return kOfxStatFailed;
  }
  *static_cast<cl_program*>(result) = program;
  return kOfxStatOK;
}

const OfxOpenCLProgramSuiteV1 suite = {compileProgram};

}  // namespace

const OfxOpenCLProgramSuiteV1* opencl_program_suite() { return &suite; }

}  // namespace velumbra::host
