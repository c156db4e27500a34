# The web build (Emscripten, the "web" preset): the same engine, game and content, with the
# browser's front end in src/web/ and the plain-SDL parts of the desktop's. SDL and its
# companions are the ones tools/web-deps.sh builds from Debian's sources into build/web-deps.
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
find_package(SDL2_mixer REQUIRED CONFIG)

# The desktop's front end less what the browser replaces: libcurl, the opening of SDL at run
# time (it is linked here) and the desktop's data folder.
file(GLOB WEB_DESKTOP_SOURCES CONFIGURE_DEPENDS src/desktop/*.cpp)
list(REMOVE_ITEM WEB_DESKTOP_SOURCES
  ${PROJECT_SOURCE_DIR}/src/desktop/CurlWebClient.cpp
  ${PROJECT_SOURCE_DIR}/src/desktop/SdlLibraries.cpp
  ${PROJECT_SOURCE_DIR}/src/desktop/DesktopDataFolder.cpp)
# The runner's parts that both front ends share; the browser has its own set-up and loop.
set(WEB_APP_SOURCES
  app/CommandLine.cpp app/GameRun.cpp app/InputScript.cpp app/InputScriptPlayer.cpp
  app/RunFiles.cpp app/ScreenRect.cpp app/SharedSetup.cpp app/StateDump.cpp)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/web/*.cpp)

add_executable(plimble ${WEB_SOURCES} ${WEB_APP_SOURCES} ${WEB_DESKTOP_SOURCES})
# Kept out of unity batches, as in the desktop build: it defines file-local names that other
# files of the front end define too.
set_source_files_properties(src/desktop/ImageDecoder.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_include_directories(plimble PRIVATE app)
target_link_libraries(plimble PRIVATE plimble_game
  SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)

# Art baked to PNG as on the desktop; the page downloads it with the scenes, sounds and font.
include(${PROJECT_SOURCE_DIR}/cmake/BakeArt.cmake)
set(WEB_BAKED_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/baked/art)
plimble_bake_art(plimble_web_art ${PROJECT_SOURCE_DIR}/assets/art ${WEB_BAKED_ART_DIR})
add_dependencies(plimble plimble_web_art)
set(PLIMBLE_FONT_FILE /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf CACHE FILEPATH "The UI font")

target_link_options(plimble PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  # The texture cache, the sound mixer and the web client each keep a thread.
  -sPTHREAD_POOL_SIZE=6
  -sEXPORTED_RUNTIME_METHODS=FS
  -sFETCH=1
  # Emscripten's page helpers that SDL's sound and src/web call (named in a file: their names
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

# The page's own files, its service worker and the compressed copies (web/PageFiles.cmake).
include(${PROJECT_SOURCE_DIR}/web/PageFiles.cmake)
