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

# Art baked to PNG as on the desktop; the page downloads it with the scenes, sounds and font.
include(${PROJECT_SOURCE_DIR}/cmake/BakeArt.cmake)
set(WEB_BAKED_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/baked/art)
plimble_bake_art(plimble_web_art ${PROJECT_SOURCE_DIR}/assets/art ${WEB_BAKED_ART_DIR})
add_dependencies(plimble plimble_web_art)

target_link_options(plimble PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  # The texture cache, the sound mixer and the web client each keep a thread.
  -sPTHREAD_POOL_SIZE=6
  -sEXPORTED_RUNTIME_METHODS=FS
  -sFETCH=1
  # Emscripten's page helpers that SDL's sound and src/browser call (named in a file: their names
  # start with "$").
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/page-helpers.json
  -lidbfs.js
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/data-folder.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/first-tap-sound.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/page-settings.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${WEB_BAKED_ART_DIR}@/baked/art"
  "SHELL:--preload-file ${PLIMBLE_FONT_FILE}@/fonts/ui.otf")
# The page and its server sit beside the program.
foreach(file index.html serve.py)
  configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} COPYONLY)
endforeach()
# The link packs the download, so a changed asset, picture or page script links again.
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET plimble APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/web/data-folder.js ${PROJECT_SOURCE_DIR}/web/first-tap-sound.js
  ${PROJECT_SOURCE_DIR}/web/page-settings.js ${PROJECT_SOURCE_DIR}/web/page-helpers.json ${WEB_ASSET_FILES} ${WEB_PNGS})
