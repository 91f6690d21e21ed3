// Build-time tool: assembles the OpenCL C sources of the repository into the one kernel library
// file of the bundle, then builds it once through the OpenCL driver so that a kernel that does
// not compile fails the build (with the driver's log) instead of a test or a render.
//
// Include mechanism: the plug-in builds the library from this single file at run time, where no
// include path exists, so every `#include "path"` is inlined here. A path is looked up beside the
// including file, then under the repository root (so .cl files and the shared C++ headers use the
// same "gpu/abi/velumbra_abi.h" form). Each file is inlined once (`#pragma once` semantics);
// `#line` markers keep the driver's messages pointing at the original files. `#include <...>`
// lines are left alone: they only appear in the C++ branches of shared headers. So quoted
// includes must not sit inside C++-only branches.
//
// Usage: velumbra-kernel-library --root DIR --output FILE [--depfile FILE] [--no-check] SOURCES...

#include <CL/cl.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "gpu/opencl/build_options.h"
#include "gpu/opencl/cl.h"

namespace fs = std::filesystem;

namespace {

struct Assembler {
  fs::path root;
  std::set<fs::path> included;
  std::vector<fs::path> dependencies;
  std::ostringstream out;

  std::string display(const fs::path& file) const {
    fs::path relative = file.lexically_relative(root);
    return (relative.empty() || relative.native().starts_with("..") ? file : relative).generic_string();
  }

  fs::path resolve(const std::string& name, const fs::path& from) const {
    for (const fs::path& candidate : {from.parent_path() / name, root / name}) {
      if (fs::is_regular_file(candidate)) return fs::weakly_canonical(candidate);
    }
    throw std::runtime_error(display(from) + ": cannot find included file \"" + name + "\"");
  }

  void add(const fs::path& path) {
    fs::path file = fs::weakly_canonical(path);
    if (!included.insert(file).second) return;
    dependencies.push_back(file);
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());

    static const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\".*)");
    static const std::regex pragma_once(R"(^\s*#\s*pragma\s+once\b.*)");
    out << "#line 1 \"" << display(file) << "\"\n";
    std::string line;
    int number = 0;
    std::smatch match;
    while (std::getline(in, line)) {
      ++number;
      if (std::regex_match(line, match, include_line)) {
        add(resolve(match[1].str(), file));
        out << "#line " << number + 1 << " \"" << display(file) << "\"\n";
      } else if (std::regex_match(line, pragma_once)) {
        out << "\n";
      } else {
        out << line << "\n";
      }
    }
  }
};

std::string escape_make(const std::string& path) {
  std::string escaped;
  for (char c : path) {
    if (c == ' ' || c == '#') escaped += '\\';
    if (c == '$') escaped += '$';
    escaped += c;
  }
  return escaped;
}

cl_device_id first_device() {
  cl_uint platform_count = 0;
  if (clGetPlatformIDs(0, nullptr, &platform_count) != CL_SUCCESS || platform_count == 0) return nullptr;
  std::vector<cl_platform_id> platforms(platform_count);
  clGetPlatformIDs(platform_count, platforms.data(), nullptr);
  for (cl_device_type type : {cl_device_type{CL_DEVICE_TYPE_GPU}, cl_device_type{CL_DEVICE_TYPE_ALL}}) {
    for (cl_platform_id platform : platforms) {
      cl_device_id device = nullptr;
      if (clGetDeviceIDs(platform, type, 1, &device, nullptr) == CL_SUCCESS && device) return device;
    }
  }
  return nullptr;
}

// Builds the library as the plug-in does; throws with the driver's log on failure.
void check_build(const std::string& source, const std::string& name) {
  cl_device_id device = first_device();
  if (!device) throw std::runtime_error("no OpenCL device to build " + name + " on (configure with -DVELUMBRA_CHECK_KERNELS=OFF to skip)");
  cl_int status = CL_SUCCESS;
  cl_context context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &status);
  if (status != CL_SUCCESS) throw std::runtime_error("clCreateContext failed: " + std::to_string(status));
  const char* text = source.c_str();
  size_t length = source.size();
  cl_program program = clCreateProgramWithSource(context, 1, &text, &length, &status);
  status = status == CL_SUCCESS
               ? clBuildProgram(program, 1, &device, velumbra::opencl::kernel_build_options, nullptr, nullptr)
               : status;
  std::string log = program ? velumbra::opencl::build_log(program, device) : std::string();
  if (program) clReleaseProgram(program);
  clReleaseContext(context);
  if (status != CL_SUCCESS) {
    throw std::runtime_error(name + " does not build (OpenCL status " + std::to_string(status) + "):\n" + log);
  }
  if (log.find("warning") != std::string::npos) std::cerr << name << ": " << log << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path root, output, depfile;
  bool check = true;
  std::vector<fs::path> sources;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--root" && i + 1 < args.size()) {
      root = args[++i];
    } else if (args[i] == "--output" && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i] == "--depfile" && i + 1 < args.size()) {
      depfile = args[++i];
    } else if (args[i] == "--no-check") {
      check = false;
    } else {
      sources.emplace_back(args[i]);
    }
  }
  if (root.empty() || output.empty() || sources.empty()) {
    std::cerr << "usage: velumbra-kernel-library --root DIR --output FILE [--depfile FILE] [--no-check] SOURCES...\n";
    return 2;
  }

  try {
    Assembler assembler;
    assembler.root = fs::weakly_canonical(root);
    for (const fs::path& source : sources) assembler.add(source);
    const std::string library = assembler.out.str();
    if (check) check_build(library, output.filename().string());

    fs::create_directories(output.parent_path());
    std::ofstream(output, std::ios::binary) << library;
    if (!depfile.empty()) {
      std::ofstream deps(depfile);
      deps << escape_make(output.string()) << ":";
      for (const fs::path& file : assembler.dependencies) deps << " \\\n  " << escape_make(file.string());
      deps << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "velumbra-kernel-library: " << e.what() << "\n";
    std::error_code ignored;
    fs::remove(output, ignored);  // never leave a stale library behind a failed build
    return 1;
  }
  return 0;
}
