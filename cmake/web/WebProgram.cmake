# The browser build's program: boltbrawl.js + boltbrawl.wasm, the asset tree packaged as
# boltbrawl.data (downloaded before main, the page shows its progress), and our own page, all
# in build-web/site/, the folder that is served.
# emscripten's own HTML output is not used: its minifying step fails here.
set(BOLTBRAWL_WEB_RESOURCES ${CMAKE_SOURCE_DIR}/build/Resources CACHE PATH
    "The asset tree to package (the native build's: cmake --build --preset debug --target assets)")
if(NOT EXISTS ${BOLTBRAWL_WEB_RESOURCES}/Coalition.ttf)
  message(FATAL_ERROR "no asset tree at ${BOLTBRAWL_WEB_RESOURCES}: run "
                      "`cmake --preset debug && cmake --build --preset debug --target assets` first")
endif()
set(web_page ${CMAKE_SOURCE_DIR}/web)
target_link_options(boltbrawl PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864        # 64 MiB to start with: the home scene's pictures fit without growing
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free   # the page's fetch answers are copied into blocks of ours
  -lidbfs.js                       # the writable folder in IndexedDB (web/storage.js)
  "SHELL:--pre-js ${web_page}/storage.js"
  "SHELL:--pre-js ${web_page}/sound.js"      # the first touch's end unlocks the sound
  "SHELL:--pre-js ${web_page}/runner.js"     # ?script=NAME plays a runner script
  # SHELL: keeps each option with its argument (CMake folds repeated options into one).
  "SHELL:--preload-file ${BOLTBRAWL_WEB_RESOURCES}@/Resources"
  "SHELL:--preload-file ${web_page}/config.plist@/web/config.plist"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/scripts@/scripts")
# A changed asset or page setting must relink (the package is made at link time).
file(GLOB_RECURSE web_packaged CONFIGURE_DEPENDS ${BOLTBRAWL_WEB_RESOURCES}/*)
set_property(TARGET boltbrawl APPEND PROPERTY LINK_DEPENDS ${web_packaged} ${web_page}/config.plist
  ${web_page}/storage.js ${web_page}/sound.js ${web_page}/runner.js)
set(web_site ${CMAKE_BINARY_DIR}/site)
set_target_properties(boltbrawl PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_site})
# The page names the sizes of the program and package: it is written after each link, and
# after each change of the page or its pictures (without a new link).
file(GLOB web_pictures CONFIGURE_DEPENDS ${web_page}/pictures/*)
add_custom_command(OUTPUT ${web_site}/index.html
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${web_page} -DSITE=${web_site} -P ${CMAKE_SOURCE_DIR}/cmake/web/FinishSite.cmake
  DEPENDS boltbrawl ${web_page}/index.html ${web_pictures} ${CMAKE_SOURCE_DIR}/cmake/web/FinishSite.cmake
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${web_site}/index.html)
