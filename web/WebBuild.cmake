# The web build (Emscripten, the "web" preset): the same engine, game, runner and SDL front
# end as the desktop's, linked by target, with the browser's own front end (src/browser) in
# place of the desktop's. SDL and its companions are the ones tools/web-deps.sh builds from
# Debian's sources into build/web-deps.
# The standard library's missing parts (web/include) for the engine and everything above it.
target_include_directories(plimble_platform BEFORE PUBLIC ${PROJECT_SOURCE_DIR}/web/include)
target_compile_options(plimble_platform PUBLIC -Wno-deprecated-experimental-coroutine)

find_package(SDL2 REQUIRED CONFIG)
# SDL_image decodes PNG and JPEG with its own stb_image here, yet its CMake package still asks
# for libpng and libjpeg; it links neither, so empty stand-ins answer.
foreach(decoder JPEG PNG)
  if(NOT TARGET ${decoder}::${decoder})
    add_library(${decoder}::${decoder} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# The browser links SDL itself: there is nothing to open at run time.
target_link_libraries(plimble_sdl PUBLIC
  SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2::SDL2-static)

plimble_layer(plimble_browser src/browser)
target_link_libraries(plimble_browser PUBLIC plimble_runner plimble_sdl)
# The program's entry is the browser's main; the library holds the rest.
get_filename_component(BROWSER_MAIN ${PROJECT_SOURCE_DIR}/src/browser/WebMain.cpp ABSOLUTE)
get_target_property(BROWSER_SOURCES plimble_browser SOURCES)
list(REMOVE_ITEM BROWSER_SOURCES ${BROWSER_MAIN})
set_property(TARGET plimble_browser PROPERTY SOURCES ${BROWSER_SOURCES})
add_executable(plimble ${BROWSER_MAIN})
target_link_libraries(plimble PRIVATE plimble_browser)

# The art is not baked: the browser rasterises each SVG from art/ beside the page, at the scale
# the screen needs (web/browser-art.js), as the game first asks for it. The download carries
# only each SVG's root tag, which the game reads for the sprite's size (tools/art_sizes.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB WEB_ART_SVGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/*.svg)
set(WEB_ART_SIZES_DIR ${CMAKE_CURRENT_BINARY_DIR}/art-sizes)
set(WEB_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/art)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/art.stamp
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/art_sizes.py ${PROJECT_SOURCE_DIR}/assets/art ${WEB_ART_SIZES_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_ART_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_ART_SVGS} ${WEB_ART_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/art.stamp
  DEPENDS ${WEB_ART_SVGS} ${PROJECT_SOURCE_DIR}/tools/art_sizes.py
  COMMENT "Art for the browser: the SVGs and their sizes"
  VERBATIM)
add_custom_target(plimble_web_art DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/art.stamp)
add_dependencies(plimble plimble_web_art)

# Threads need shared memory, which a browser gives only to a cross-origin-isolated page and
# not every engine gives at all. So the program is built twice: with threads here, and without
# them in single/ (its own build tree, since every object differs), where the picture decoder,
# the sound renderer and the durable writer do their work on the main thread. The page picks
# one (web/pick-build.js).
option(PLIMBLE_WEB_THREADS "Build with threads, and the build without them beside it" ON)
set(PLIMBLE_WEB_SINGLE_PREFIX "${CMAKE_PREFIX_PATH}-single" CACHE PATH
  "The libraries built without threads (tools/web-deps.sh JOBS single)")
if(PLIMBLE_WEB_THREADS)
  # The picture decoder, the sound renderer and the durable writer each keep a thread.
  target_link_options(plimble PRIVATE -sPTHREAD_POOL_SIZE=6)
  include(ExternalProject)
  ExternalProject_Add(plimble_single
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/single
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DPLIMBLE_TESTS=OFF -DPLIMBLE_BENCH=OFF -DPLIMBLE_WEB_THREADS=OFF
      -DCMAKE_PREFIX_PATH=${PLIMBLE_WEB_SINGLE_PREFIX} -DCMAKE_FIND_ROOT_PATH=${PLIMBLE_WEB_SINGLE_PREFIX}
      -DCMAKE_CXX_FLAGS=-fexceptions -DCMAKE_EXE_LINKER_FLAGS=-fexceptions
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endif()

target_link_options(plimble PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_RUNTIME_METHODS=FS
  -sFETCH=1
  # Emscripten's page helpers that SDL's sound and src/browser call (named in a file: their names
  # start with "$").
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/page-helpers.json
  -lidbfs.js
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/data-folder.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/first-tap-sound.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/page-settings.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/browser-art.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/screen.js"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/art/*.svg"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WEB_ART_SIZES_DIR}@/assets/art"
  "SHELL:--preload-file ${PLIMBLE_FONT_FILE}@/fonts/ui.otf")
# The page and its server sit beside the program; the build without threads is only a program.
if(PLIMBLE_WEB_THREADS)
  foreach(file index.html serve.py pick-build.js)
    configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} COPYONLY)
  endforeach()
endif()
# The link packs the download, so a changed asset, picture or page script links again.
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET plimble APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/web/data-folder.js ${PROJECT_SOURCE_DIR}/web/first-tap-sound.js
  ${PROJECT_SOURCE_DIR}/web/page-settings.js ${PROJECT_SOURCE_DIR}/web/browser-art.js
  ${PROJECT_SOURCE_DIR}/web/screen.js ${PROJECT_SOURCE_DIR}/web/page-helpers.json ${WEB_ASSET_FILES})

# The page's own files, its service worker and the compressed copies (web/PageFiles.cmake),
# once both programs are built.
if(PLIMBLE_WEB_THREADS)
  include(${PROJECT_SOURCE_DIR}/web/PageFiles.cmake)
  add_dependencies(plimble_page plimble_single)
endif()
