# The web build's toolchain: Debian's emscripten with a configuration of our own (its packaged
# one has a frozen, empty cache). The `web` preset points EM_CONFIG at the file written here, so
# every later emcc call of the build (compiles and links) uses it too.
if(NOT DEFINED ENV{EM_CONFIG} OR "$ENV{EM_CONFIG}" STREQUAL "")
  message(FATAL_ERROR "EM_CONFIG is not set: configure the web build with `cmake --preset web`")
endif()
execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../../scripts/web-emscripten-config.sh "$ENV{EM_CONFIG}"
                RESULT_VARIABLE config_result)
if(NOT config_result EQUAL 0)
  message(FATAL_ERROR "scripts/web-emscripten-config.sh failed")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
