# cmake -DSOURCE_DIR=DIR -P check_layers.cmake: fails, naming each one, when a
# C++ file of a layer's folder below DIR includes a header of a layer that its
# own layer may not use (cmake/layers.cmake).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(wrong 0)
foreach(layer IN LISTS SENKI_LAYER_NAMES)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" used "${header}")
      if(used IN_LIST SENKI_LAYER_NAMES AND NOT used STREQUAL layer AND NOT used IN_LIST SENKI_USES_${layer})
        message("${file} includes ${header}, but ${layer} may not use ${used}")
        math(EXPR wrong "${wrong} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} include(s) of a layer that may not be used; the layers are in cmake/layers.cmake")
endif()
