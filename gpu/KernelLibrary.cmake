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

add_custom_target(velumbra_kernel_library ALL DEPENDS ${VELUMBRA_KERNEL_LIBRARY})

if(VELUMBRA_CHECK_KERNELS)
  set(_velumbra_check_flag "")
else()
  set(_velumbra_check_flag "--no-check")
endif()

# The file list is read at generate time, so folders may add sources after this point.
set(_velumbra_kernel_files "$<TARGET_PROPERTY:velumbra_kernel_library,VELUMBRA_KERNEL_SOURCES>")
add_custom_command(
  OUTPUT ${VELUMBRA_KERNEL_LIBRARY}
  COMMAND velumbra-kernel-library --root ${PROJECT_SOURCE_DIR} --output ${VELUMBRA_KERNEL_LIBRARY}
          --depfile ${CMAKE_CURRENT_BINARY_DIR}/kernel_library.d ${_velumbra_check_flag} ${_velumbra_kernel_files}
  DEPENDS velumbra-kernel-library ${_velumbra_kernel_files}
  DEPFILE ${CMAKE_CURRENT_BINARY_DIR}/kernel_library.d
  COMMENT "Assembling and building the kernel library ${VELUMBRA_KERNEL_LIBRARY_NAME}"
  COMMAND_EXPAND_LISTS
  VERBATIM)

function(velumbra_kernel_sources)
  foreach(file ${ARGN})
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(TARGET velumbra_kernel_library APPEND PROPERTY VELUMBRA_KERNEL_SOURCES ${path})
  endforeach()
endfunction()
