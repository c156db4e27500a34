# cmake -DPAGE_DIR=... -DSERVICE_WORKER=web/sw.js -DBROTLI=... -DGZIP=... -P FinishPage.cmake
# Once the program is linked: writes the service worker with the list of every file the page
# serves and a version that is a hash of them all, and puts a brotli and a gzip copy beside
# each big file, which web/serve.py (or any static host) sends to a browser that takes them.
file(GLOB_RECURSE files RELATIVE ${PAGE_DIR} LIST_DIRECTORIES false
  ${PAGE_DIR}/*.html ${PAGE_DIR}/*.js ${PAGE_DIR}/*.wasm ${PAGE_DIR}/*.data ${PAGE_DIR}/*.webmanifest
  ${PAGE_DIR}/*.svg ${PAGE_DIR}/*.png)
# The page's folder, its icons, its art and the program without threads: the build's own
# subfolders hold objects and the art's stand-ins.
list(FILTER files EXCLUDE REGEX "/.*/|^(CMakeFiles|baked|art-sizes|plimble_single-prefix)/|^sw\\.js$")
list(SORT files)
set(hashes "")
set(PAGE_FILES "'./'")
foreach(file IN LISTS files)
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND PAGE_FILES ", '${file}'")
  if(file MATCHES "\\.(wasm|data|js|svg)$")
    file(SIZE ${PAGE_DIR}/${file} size)
    # The tools give their copies the file's own time (brotli to the second): they are touched
    # after, so that a copy newer than its file is an up-to-date one.
    set(copy ${PAGE_DIR}/${file}.br)
    if(size GREATER 1024 AND (NOT EXISTS ${copy} OR NOT ${copy} IS_NEWER_THAN ${PAGE_DIR}/${file}))
      execute_process(COMMAND ${BROTLI} --force --keep --quality=11 --output=${PAGE_DIR}/${file}.br ${PAGE_DIR}/${file}
        COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND ${GZIP} --force --keep --best --no-name ${PAGE_DIR}/${file} COMMAND_ERROR_IS_FATAL ANY)
      file(TOUCH_NOCREATE ${copy} ${PAGE_DIR}/${file}.gz)
    endif()
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
configure_file(${SERVICE_WORKER} ${PAGE_DIR}/sw.js @ONLY)
