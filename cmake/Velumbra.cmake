# Helpers shared by every directory of the build.

find_package(GTest REQUIRED)
include(GoogleTest)

# velumbra_sources(<target> <files>...): adds sources to a subsystem library, creating the static
# library on first use. A subsystem spans several folders; each folder adds its own files.
function(velumbra_sources target)
  if(NOT TARGET ${target})
    add_library(${target} STATIC)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
  target_sources(${target} PRIVATE ${ARGN})
endfunction()

# velumbra_test(<name> SOURCES <files>... [LIBS <targets>...] [SUFFIX <text>] [TIMEOUT <seconds>]): one
# GoogleTest executable, registered with ctest test by test (each name ending with SUFFIX); each test
# may take 600 seconds unless told.
function(velumbra_test name)
  cmake_parse_arguments(T "" "SUFFIX;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX "${T_SUFFIX}" PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
