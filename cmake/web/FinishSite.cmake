# Run after each link of the browser program (cmake -P, see WebProgram.cmake): writes the page
# with the sizes of the files it downloads, copies its pictures, and keeps a gzip copy of every
# file next to it (FILE.gz), which scripts/web_server.py sends to browsers that take gzip.
#   -DPAGE_DIR=<source web/> -DSITE=<build-web/site>
set(downloads boltbrawl.wasm boltbrawl.data boltbrawl.js)
set(file_bytes "")
foreach(name IN LISTS downloads)
  file(SIZE ${SITE}/${name} bytes)
  list(APPEND file_bytes "\"${name}\": ${bytes}")
endforeach()
list(JOIN file_bytes ", " file_bytes)
set(BOLTBRAWL_FILE_BYTES "{${file_bytes}}")
configure_file(${PAGE_DIR}/index.html ${SITE}/index.html @ONLY)
file(COPY ${PAGE_DIR}/pictures DESTINATION ${SITE})

file(GLOB_RECURSE served LIST_DIRECTORIES false ${SITE}/*)
list(FILTER served EXCLUDE REGEX "\\.gz$")
foreach(path IN LISTS served)
  # -n: no name or time inside, so an unchanged file packs to the same bytes.
  execute_process(COMMAND gzip -9 -n -k -f ${path} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${path}")
  endif()
endforeach()
