# The kernel library: every .cl file of the repository, assembled at build time into one OpenCL C
# file in the bundle's Contents/Resources/, and built once through the OpenCL driver on the way so
# that a kernel that does not compile fails the build with the driver's log.
#
# velumbra_kernel_sources(<files>...): adds .cl files (relative to the calling folder) to the
# library. Callable from any folder added after gpu/. Their `#include "..."` lines are inlined by
# the assembler (gpu/tools/kernel_library.cpp says how paths are found).

option(VELUMBRA_CHECK_KERNELS "Build the kernel library through the OpenCL driver at build time" ON)

set(VELUMBRA_BUNDLE_NAME "VelumbraGrainOpenCL_x86_64_v4.ofx.bundle" CACHE INTERNAL "The plug-in bundle's name")
set(VELUMBRA_BUNDLE_DIR "${PROJECT_BINARY_DIR}/${VELUMBRA_BUNDLE_NAME}" CACHE INTERNAL "The bundle in the build tree")
set(VELUMBRA_KERNEL_LIBRARY_NAME "default.cl" CACHE INTERNAL "The kernel library's file name")
set(VELUMBRA_KERNEL_LIBRARY "${VELUMBRA_BUNDLE_DIR}/Contents/Resources/${VELUMBRA_KERNEL_LIBRARY_NAME}"
    CACHE INTERNAL "The kernel library in the build tree")

add_executable(velumbra-kernel-library ${CMAKE_CURRENT_LIST_DIR}/tools/kernel_library.cpp)
target_include_directories(velumbra-kernel-library PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(velumbra-kernel-library PRIVATE OpenCL::OpenCL)

# velumbra_kernel_library(<target> <output> <sources>...): a custom target that assembles and
# checks one library file. The sources may be a generator expression naming a list.
function(velumbra_kernel_library target output)
  get_filename_component(name ${output} NAME)
  set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${name}.d)
  set(check_flag "")
  if(NOT VELUMBRA_CHECK_KERNELS)
    set(check_flag "--no-check")
  endif()
  set(sources "")
  foreach(source ${ARGN})
    if(NOT source MATCHES "^\\$<")
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    list(APPEND sources ${source})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND velumbra-kernel-library --root ${PROJECT_SOURCE_DIR} --output ${output} --depfile ${depfile}
            ${check_flag} ${sources}
    DEPENDS velumbra-kernel-library ${sources}
    DEPFILE ${depfile}
    COMMENT "Assembling and building the kernel library ${name}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# The plug-in's library; its file list is read at generate time, so folders added later can
# still add to it.
velumbra_kernel_library(velumbra_kernel_library ${VELUMBRA_KERNEL_LIBRARY}
  "$<TARGET_PROPERTY:velumbra_kernel_library,VELUMBRA_KERNEL_SOURCES>")

function(velumbra_kernel_sources)
  foreach(file ${ARGN})
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(TARGET velumbra_kernel_library APPEND PROPERTY VELUMBRA_KERNEL_SOURCES ${path})
  endforeach()
endfunction()

# velumbra_gpu_benchmark(<name> SOURCES <files>... LIBS <targets>...): a Google Benchmark executable
# of GPU passes (built with the project, run by hand, never by ctest), given the kernel library of
# the build tree as VELUMBRA_KERNEL_LIBRARY_PATH.
function(velumbra_gpu_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE VELUMBRA_KERNEL_LIBRARY_PATH="${VELUMBRA_KERNEL_LIBRARY}")
  add_dependencies(${name} velumbra_kernel_library)
endfunction()
