# The libraries of the browser build, from scripts/build-web-deps.sh (built once per machine
# into the user's cache folder; instant afterwards). Linked by their full paths: emscripten
# reads `-lSDL2_mixer` and the like as requests for its own ports, which it would download.
#
#   web_pugixml  pugixml (the engine core)
#   web_rapidjson  Debian's RapidJSON headers (the promotion catalogue)
#   web_media    SDL2, SDL2_image, SDL2_ttf + FreeType, SDL2_mixer, SQLite, WebGL 2 (the backends)
if(NOT BOLTBRAWL_WEB_DEPS)
  message(STATUS "web dependencies: scripts/build-web-deps.sh (about 6 minutes the first time)")
  execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/build-web-deps.sh
                  OUTPUT_VARIABLE deps_output RESULT_VARIABLE deps_result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT deps_result EQUAL 0)
    message(FATAL_ERROR "scripts/build-web-deps.sh failed")
  endif()
  string(REGEX REPLACE ".*\n" "" deps_output "${deps_output}")   # its last line is the folder
  set(BOLTBRAWL_WEB_DEPS ${deps_output} CACHE PATH "The folder build-web-deps.sh printed")
endif()
set(web_prefix ${BOLTBRAWL_WEB_DEPS}/prefix)
if(NOT EXISTS ${web_prefix}/lib/libSDL2.a)
  message(FATAL_ERROR "no web dependencies in ${web_prefix} (scripts/build-web-deps.sh)")
endif()

add_library(web_pugixml INTERFACE)
target_include_directories(web_pugixml SYSTEM INTERFACE ${web_prefix}/include)
target_link_libraries(web_pugixml INTERFACE ${web_prefix}/lib/libpugixml.a)

# RapidJSON is header-only: Debian's headers, through a folder that holds nothing else
# (/usr/include itself would put the machine's C library headers before emscripten's).
set(web_include_dir ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include_dir})
file(CREATE_LINK /usr/include/rapidjson ${web_include_dir}/rapidjson SYMBOLIC)
add_library(web_rapidjson INTERFACE)
target_include_directories(web_rapidjson SYSTEM INTERFACE ${web_include_dir})

add_library(web_media INTERFACE)
target_include_directories(web_media SYSTEM INTERFACE ${web_prefix}/include/SDL2 ${web_prefix}/include)
# Order matters for static archives: the SDL add-ons before SDL, FreeType after SDL_ttf.
target_link_libraries(web_media INTERFACE
  ${web_prefix}/lib/libSDL2_mixer.a ${web_prefix}/lib/libSDL2_ttf.a ${web_prefix}/lib/libfreetype.a
  ${web_prefix}/lib/libSDL2_image.a ${web_prefix}/lib/libSDL2.a ${web_prefix}/lib/libsqlite3.a)
# SDL's browser code calls these helpers of emscripten's own JavaScript library; emscripten adds
# them only for its SDL port, so a self-built SDL names them.
# (Read from a file: a "$" on the command line would meet make and the shell.)
set(web_library_funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${web_library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(web_media INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs})
