# cmake -DSOURCE_DIR=<root> -P IncludeLayers.cmake
#
# Fails when an #include points up the layers or sideways into a backend:
#
#   app/                                 may include anything
#   game (scenes/ assemble/ minigame1-3/ overlays/)  -> game, framework, engine core
#   framework/                           -> framework, engine core
#   engine core (engine/<subsystem>/*)   -> engine core
#   engine/testing/                      -> engine core, testing
#   backends (engine/<subsystem>/<backend>/...) -> engine core, backends
#
# and when anything but a backend includes an SDL, GL, EGL, curl or SQLite header. tests/,
# bench/ and tools/ are not layers and are not checked. The linker backs this up for symbols
# (game_links_core_only); this check also catches a header-only use.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "pass -DSOURCE_DIR=<project root>")
endif()

set(GAME_DIRS scenes assemble minigame1 minigame2 minigame3 overlays)
set(MEDIA_HEADER_REGEX "^(SDL|GL/|GLES|EGL/|KHR/|curl/|sqlite3)")

# layer_of(<out> <path relative to the root>): app, game, framework, core, testing, backend,
# or "" for files outside the layers.
function(layer_of out path)
  set(layer "")
  if(path MATCHES "^app/")
    set(layer app)
  elseif(path MATCHES "^framework/")
    set(layer framework)
  elseif(path MATCHES "^engine/testing/")
    set(layer testing)
  elseif(path MATCHES "^engine/[^/]+/[^/]+/")
    set(layer backend)
  elseif(path MATCHES "^engine/[^/]+/[^/]+$")
    set(layer core)
  else()
    foreach(dir IN LISTS GAME_DIRS)
      if(path MATCHES "^${dir}/")
        set(layer game)
      endif()
    endforeach()
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(ALLOWED_app app game framework core testing backend)
set(ALLOWED_game game framework core)
set(ALLOWED_framework framework core)
set(ALLOWED_core core)
set(ALLOWED_testing core testing)
set(ALLOWED_backend core backend)

set(globs)
foreach(dir IN ITEMS app framework engine ${GAME_DIRS})
  list(APPEND globs "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" ${globs})

set(faults 0)
foreach(file IN LISTS files)
  layer_of(from "${file}")
  if(NOT from)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" target "${line}")
    if(line MATCHES "#[ \t]*include[ \t]*<")
      if(target MATCHES "${MEDIA_HEADER_REGEX}" AND NOT from STREQUAL "backend")
        message(SEND_ERROR "${file}: includes <${target}>; only a backend under engine/<subsystem>/<backend>/ may")
        math(EXPR faults "${faults} + 1")
      endif()
      continue()
    endif()
    if(NOT EXISTS "${SOURCE_DIR}/${target}")
      get_filename_component(here "${file}" DIRECTORY)
      if(EXISTS "${SOURCE_DIR}/${here}/${target}")
        file(RELATIVE_PATH target "${SOURCE_DIR}" "${SOURCE_DIR}/${here}/${target}")
      endif()
    endif()
    if(target MATCHES "${MEDIA_HEADER_REGEX}" AND NOT from STREQUAL "backend")
      message(SEND_ERROR "${file}: includes \"${target}\"; only a backend may include media headers")
      math(EXPR faults "${faults} + 1")
      continue()
    endif()
    layer_of(to "${target}")
    if(NOT to)
      continue()
    endif()
    if(NOT to IN_LIST ALLOWED_${from})
      message(SEND_ERROR "${file} (${from}) includes ${target} (${to}): ${from} may include only ${ALLOWED_${from}}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layers (docs/engine.md)")
endif()
message(STATUS "includes of ${checked} files follow the layers")
