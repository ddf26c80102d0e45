# The include_layers target runs IncludeLayers.cmake whenever a checked file changed; the
# engine core waits for it, so a build with an include against the layers stops before compiling.
include(${CMAKE_CURRENT_LIST_DIR}/LayerFolders.cmake)
set(INCLUDE_LAYER_GLOBS)
foreach(dir IN LISTS LAYER_DIRS)
  list(APPEND INCLUDE_LAYER_GLOBS ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
endforeach()
file(GLOB_RECURSE INCLUDE_LAYER_FILES CONFIGURE_DEPENDS ${INCLUDE_LAYER_GLOBS})
set(INCLUDE_LAYER_STAMP ${CMAKE_BINARY_DIR}/include_layers.stamp)
add_custom_command(OUTPUT ${INCLUDE_LAYER_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/IncludeLayers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${INCLUDE_LAYER_STAMP}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/IncludeLayers.cmake ${CMAKE_CURRENT_LIST_DIR}/LayerFolders.cmake
    ${INCLUDE_LAYER_FILES}
  COMMENT "Checking includes against the layers"
  VERBATIM)
add_custom_target(include_layers ALL DEPENDS ${INCLUDE_LAYER_STAMP})
