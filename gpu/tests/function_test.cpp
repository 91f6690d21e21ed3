// Finding compute functions in a kernel library, the caches, and their error texts.

#include "gpu/function.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gpu/device.h"
#include "gpu/opencl/function.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::kernel_library;
using testing::queue;

// Returns the path of the written file. The stream is a temporary, so it is flushed and closed at
// the end of its statement, before a Function can open the file. An earlier file of the same name
// is overwritten.
std::string write_library(const std::string& name, const std::string& source) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << source;
  return path;
}

// Builds a Function only for its failure text. Success gives "no error", so a comparison with an
// expected message fails readably. An exception that is not a std::runtime_error passes through
// and fails the calling test.
std::string construction_error(const std::string& kernel_name, const std::string& library_path) {
  try {
    Function function(queue(), kernel_name, true, library_path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(Function, ReportsMissingLibraryAndMissingKernel) {
  EXPECT_EQ(construction_error("kernel_missing_library", "/nonexistent/library.cl"),
            "Velumbra error: New library /nonexistent/library.cl cannot be created for kernel "
            "kernel_missing_library: cannot open file");
  // Here the library itself loads and only the kernel name is absent, which has its own message,
  // without a cause at the end.
  EXPECT_EQ(construction_error("kernel_absent", kernel_library()),
            "Velumbra error: New kernel kernel_absent cannot be created from library " + kernel_library());
}

TEST(Function, ReportsTheDriverLogOfALibraryThatDoesNotBuild) {
  // The assignment without a right-hand side is a syntax error: the file opens, and the failure
  // comes from the build step.
  std::string path = write_library("broken.cl", "__kernel void kernel_broken(__global float* out) { out[0] = ; }\n");
  std::string error = construction_error("kernel_broken", path);
  // Only the start is compared, because the text after the status name depends on the driver.
  EXPECT_TRUE(error.starts_with("Velumbra error: New library " + path + " cannot be created for kernel kernel_broken: "
                                "CL_BUILD_PROGRAM_FAILURE"))
      << error;
  EXPECT_NE(error.find("error"), error.rfind("Velumbra error")) << "no build log in: " << error;
}

TEST(Function, FallsBackToThePrefixedName) {
  // The file defines the kernel under its prefixed name alone, so a lookup of kernel_prefixed can
  // succeed only through the fallback.
  std::string path = write_library("prefixed.cl", "__kernel void velumbra_kernel_prefixed(__global float* out) {}\n");
  Function function(queue(), "kernel_prefixed", true, path);
  // The function keeps the name it was asked for, not the prefixed one that was found.
  EXPECT_EQ(function.get_name(), "kernel_prefixed");
  EXPECT_EQ(function.get_library_path(), path);
  // Fatal, because the next line indexes the list.
  ASSERT_EQ(function.get_arg_list().size(), 1u);
  EXPECT_EQ(function.get_arg_list()[0].name, "out");
}

TEST(Function, ReflectsTheArguments) {
  Function pass(queue(), "kernel_velumbra_pass", true, kernel_library());
  const auto& args = pass.get_arg_list();
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0].name, "source");
  EXPECT_EQ(args[1].name, "destination");
  EXPECT_EQ(args[1].index, 1);
  EXPECT_NE(args[0].type_name.find("float4"), std::string::npos) << args[0].type_name;
}

TEST(Function, CacheHitsShareTheProgramAndNeverRebuild) {
  Function first(queue(), "kernel_velumbra_pass", true, kernel_library());
  // The third argument differs from the first construction's, and the program is shared all the
  // same.
  Function second(queue(), "kernel_velumbra_pass", false, kernel_library());
  EXPECT_EQ(first.backend().get_program(), second.backend().get_program());
  EXPECT_NE(first.backend().get_kernel(), second.backend().get_kernel()) << "kernels hold arguments: one each";

  // The pipeline is cached per (queue, name): a later path is not even read.
  Function elsewhere(queue(), "kernel_velumbra_pass", true, "/nonexistent/library.cl");
  EXPECT_EQ(elsewhere.backend().get_program(), first.backend().get_program());

  // Another queue of the same context reuses the built program.
  gpu_device_cache cache;
  void* other_queue = cache.get_default_command_queue();
  ASSERT_NE(other_queue, nullptr);
  // With the same queue the check below would only repeat the (queue, name) hit above and prove
  // nothing about sharing across queues.
  ASSERT_NE(other_queue, queue());
  Function on_other_queue(other_queue, "kernel_velumbra_pass", true, kernel_library());
  EXPECT_EQ(on_other_queue.backend().get_program(), first.backend().get_program());
  cache.return_command_queue(other_queue);
}

TEST(Function, KernelLimitsComeFromTheDevice) {
  Function pass(queue(), "kernel_velumbra_pass", true, kernel_library());
  EXPECT_GE(pass.backend().get_simd_width(), 1u);
  EXPECT_GE(pass.backend().get_max_threads(), pass.backend().get_simd_width());
}

// A kernel's own work_group_size_hint sets the width of its groups in place of the SIMD width.
TEST(Function, AGroupWidthHintSetsTheGroups) {
  Function hinted(queue(), "kernel_test_hinted", true, VELUMBRA_TEST_KERNELS);
  // A device whose limit is below 32 could not run groups of the hinted width, so the test stops
  // before the exact numbers.
  ASSERT_GE(hinted.backend().get_max_threads(), 32u);
  EXPECT_EQ(hinted.backend().get_simd_width(), 32u);
  EXPECT_EQ(hinted.backend().get_compute_size({100, 3, 1}).threads, (opencl::ThreadSizes{32, 1, 1}));
  // Group counts round up: 100 wide in groups of 32 takes 4, covering 128, while the height of 3
  // at one row per group takes 3.
  EXPECT_EQ(hinted.backend().get_compute_size({100, 3, 1}).groups, (opencl::ThreadSizes{4, 3, 1}));
}

}  // namespace
}  // namespace velumbra
