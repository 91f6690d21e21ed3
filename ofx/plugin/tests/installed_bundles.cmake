# Installs the build into a scratch prefix and checks what a host would find there: the product
# bundle, and none of the test bundles that register the same effect (one of them with failure
# seams driven from the environment).
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPRODUCT=<bundle> "-DABSENT=<bundle>;..." -P installed_bundles.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} into ${PREFIX} failed: ${status}")
endif()
if(NOT EXISTS ${PREFIX}/OFX/Plugins/${PRODUCT}/Contents/Linux-x86-64)
  message(FATAL_ERROR "${PRODUCT} is not installed in ${PREFIX}/OFX/Plugins")
endif()
foreach(bundle ${ABSENT})
  if(EXISTS ${PREFIX}/OFX/Plugins/${bundle})
    message(FATAL_ERROR "the test bundle ${bundle} is installed beside ${PRODUCT}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
