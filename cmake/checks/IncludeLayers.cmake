# cmake -DSOURCE_DIR=<root> -P IncludeLayers.cmake
#
# Fails when an #include points up the layers or sideways into a backend (docs/engine.md):
#
#   app/                                 may include anything
#   game (scenes/ assemble/ minigame1-3/ overlays/)  -> game, framework, engine core
#   framework/                           -> framework, engine core
#   engine core (engine/<subsystem>/*)   -> its own subsystem and those before it in ENGINE_ORDER
#   engine/testing/                      -> engine core, testing
#   backends (engine/<subsystem>/<backend>/...) -> engine core, backends
#
# and when anything but a backend includes an SDL, GL, EGL, curl or SQLite header. Every fault
# is one line "fault: <file>: includes <target>: <the rule it breaks>". tests/, bench/ and
# tools/ are not layers and are not checked. The linker backs this up for symbols
# (game_links_core_only); this check also catches a header-only use.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "pass -DSOURCE_DIR=<project root>")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/LayerFolders.cmake)
set(MEDIA_HEADER_REGEX "^(SDL|GL/|GLES|EGL/|KHR/|curl/|sqlite3|png\\.h|jpeglib)")
# The engine core's subsystems, lowest first; each may include only itself and those before it.
set(ENGINE_ORDER core render video resources audio settings host scheduler input scene actions ui layout runtime net)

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

# rank_of(<out> <engine core path>): the subsystem's place in ENGINE_ORDER, -1 if it has none.
function(rank_of out path)
  string(REGEX REPLACE "^engine/([^/]+)/.*$" "\\1" subsystem "${path}")
  list(FIND ENGINE_ORDER "${subsystem}" rank)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# broken_rule(<out> <file> <from layer> <target> <to layer>): the rule the include breaks, or "".
function(broken_rule out file from target to)
  set(rule "")
  if(NOT to IN_LIST ALLOWED_${from})
    set(rule "${from} may not include ${to}")
  elseif(from STREQUAL "core" AND to STREQUAL "core")
    string(REGEX REPLACE "^engine/([^/]+)/.*$" "\\1" mine "${file}")
    string(REGEX REPLACE "^engine/([^/]+)/.*$" "\\1" theirs "${target}")
    rank_of(my_rank "${file}")
    rank_of(their_rank "${target}")
    if(my_rank LESS 0)
      set(rule "${mine} has no place in the engine order")
    elseif(their_rank LESS 0)
      set(rule "${theirs} has no place in the engine order")
    elseif(their_rank GREATER my_rank)
      set(rule "${mine} may not include ${theirs}")
    endif()
  endif()
  set(${out} "${rule}" PARENT_SCOPE)
endfunction()

set(globs)
foreach(dir IN LISTS LAYER_DIRS)
  list(APPEND globs "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" ${globs})

set(faults 0)
macro(report_fault file target rule)
  message("fault: ${file}: includes ${target}: ${rule}")
  math(EXPR faults "${faults} + 1")
endmacro()

foreach(file IN LISTS files)
  layer_of(from "${file}")
  if(NOT from)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" target "${line}")
    if(target MATCHES "${MEDIA_HEADER_REGEX}")
      if(NOT from STREQUAL "backend")
        report_fault("${file}" "${target}" "only a backend may include a media header")
      endif()
      continue()
    endif()
    if(line MATCHES "#[ \t]*include[ \t]*<")
      continue()
    endif()
    if(NOT EXISTS "${SOURCE_DIR}/${target}")
      get_filename_component(here "${file}" DIRECTORY)
      if(EXISTS "${SOURCE_DIR}/${here}/${target}")
        file(RELATIVE_PATH target "${SOURCE_DIR}" "${SOURCE_DIR}/${here}/${target}")
      endif()
    endif()
    layer_of(to "${target}")
    if(NOT to)
      continue()
    endif()
    broken_rule(rule "${file}" ${from} "${target}" ${to})
    if(rule)
      report_fault("${file}" "${target}" "${rule}")
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
if(faults GREATER 0)
  string(REPLACE ";" " < " order "${ENGINE_ORDER}")
  message(FATAL_ERROR "${faults} include(s) against the layers; the engine order is ${order} (docs/engine.md)")
endif()
message(STATUS "includes of ${checked} files follow the layers")
