# cmake -DSOURCE_DIR=<repository> -P check_layering.cmake
#
# Fails when a file includes a header of a layer above its own. Every target exports the repository
# root, so the order below is kept by this check rather than by the include paths themselves.
# The layers, lowest first; a file may include from its own layer and any before it.
set(layers core gpu kernels lut engine profiles platform ofx/api ofx/support ofx/plugin tools)

# Tests drive the OpenFX layer through the project's own host, which sits in tools/ only because it
# is a program of its own; the host links nothing above the OpenFX API.
set(test_fixtures tools/host)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layering: SOURCE_DIR is not set")
endif()

# layer_of(<path> <out>): the layer a repository path belongs to, or "" when it is in none.
function(layer_of path out)
  set(found "")
  foreach(layer ${layers})
    if(path MATCHES "^${layer}/")
      set(found ${layer})   # the later, longer match wins: ofx/plugin over ofx
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(patterns "")
foreach(layer ${layers})
  foreach(extension h hpp cpp c cl)
    list(APPEND patterns ${SOURCE_DIR}/${layer}/*.${extension})
  endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false ${patterns})
list(REMOVE_DUPLICATES files)
set(faults "")
foreach(file ${files})
  layer_of(${file} own)
  list(FIND layers ${own} own_rank)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    layer_of(${header} theirs)
    if(theirs STREQUAL "")
      continue()   # a header beside the file, or of a dependency outside the repository
    endif()
    list(FIND layers ${theirs} their_rank)
    if(their_rank LESS_EQUAL own_rank)
      continue()
    endif()
    if(file MATCHES "/(tests|testing|bench)/")
      set(allowed FALSE)
      foreach(fixture ${test_fixtures})
        if(header MATCHES "^${fixture}/")
          set(allowed TRUE)
        endif()
      endforeach()
      if(allowed)
        continue()
      endif()
    endif()
    list(APPEND faults "${file} (layer ${own}) includes \"${header}\" of the later layer ${theirs}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layer order (${layers}):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "Layer order kept by ${count} files")
