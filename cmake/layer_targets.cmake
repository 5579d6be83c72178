include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# senki_layer(TARGET FOLDER): the target of a layer's folder (or of another
# folder, such as bench/). Its files include the folder's headers as
# "FOLDER/name.h", from an include root that holds only a link to FOLDER, so
# that the target sees the headers of its own folder and of the layers it
# links, and no other folder of the source tree.
function(senki_layer target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
  string(REGEX REPLACE "/.*" "" layer "${folder}")
  if(layer IN_LIST SENKI_LAYER_NAMES)
    set_property(GLOBAL APPEND PROPERTY SENKI_LAYER_TARGETS "${target}:${layer}")
  endif()
endfunction()

# Fails the configuration when a layer's target links the target of a layer
# that it may not use.
function(senki_check_layer_links)
  get_property(targets GLOBAL PROPERTY SENKI_LAYER_TARGETS)
  foreach(entry IN LISTS targets)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 layer)
    set(layerOf_${target} ${layer})
  endforeach()
  foreach(entry IN LISTS targets)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 target)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(DEFINED layerOf_${link} AND NOT layerOf_${link} STREQUAL layerOf_${target}
         AND NOT layerOf_${link} IN_LIST SENKI_USES_${layerOf_${target}})
        message(FATAL_ERROR "${target} (${layerOf_${target}}) links ${link}, but ${layerOf_${target}} may not "
                            "use ${layerOf_${link}} (cmake/layers.cmake)")
      endif()
    endforeach()
  endforeach()
endfunction()
