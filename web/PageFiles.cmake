# The page's own files beside the program (included by web/WebBuild.cmake): its script, the
# web app manifest with the icons baked from web/art, the picture asking for the phone to be
# turned, and, once the program is linked, web/FinishPage.cmake's service worker and
# precompressed copies.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)
set(PAGE_DIR ${CMAKE_CURRENT_BINARY_DIR})
set(page_outputs)
foreach(file page.js manifest.webmanifest)
  add_custom_command(OUTPUT ${PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${PAGE_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file} VERBATIM)
  list(APPEND page_outputs ${PAGE_DIR}/${file})
endforeach()
foreach(picture art/turn-phone.svg:turn-phone.svg art/icon.svg:icons/icon.svg)
  string(REPLACE ":" ";" picture ${picture})
  list(GET picture 0 from)
  list(GET picture 1 to)
  add_custom_command(OUTPUT ${PAGE_DIR}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${from} ${PAGE_DIR}/${to}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${from} VERBATIM)
  list(APPEND page_outputs ${PAGE_DIR}/${to})
endforeach()
foreach(icon 48 72 96 128 144 192 256 384 512 maskable-512)
  string(REGEX MATCH "[0-9]+$" size ${icon})
  set(svg ${PROJECT_SOURCE_DIR}/web/art/icon.svg)
  if(icon MATCHES "^maskable")
    set(svg ${PROJECT_SOURCE_DIR}/web/art/icon-maskable.svg)
  endif()
  add_custom_command(OUTPUT ${PAGE_DIR}/icons/icon-${icon}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PAGE_DIR}/icons
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${PAGE_DIR}/icons/icon-${icon}.png ${svg}
    DEPENDS ${svg} COMMENT "Baking the ${icon} icon" VERBATIM)
  list(APPEND page_outputs ${PAGE_DIR}/icons/icon-${icon}.png)
endforeach()
add_custom_target(plimble_page_files DEPENDS ${page_outputs})
# Runs at every build: it hashes what the build holds now, and compresses only what changed.
add_custom_target(plimble_page ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${PAGE_DIR} -DSERVICE_WORKER=${PROJECT_SOURCE_DIR}/web/sw.js
    -DBROTLI=${BROTLI} -DGZIP=${GZIP} -P ${PROJECT_SOURCE_DIR}/web/FinishPage.cmake
  COMMENT "The service worker's file list and the compressed copies" VERBATIM)
add_dependencies(plimble_page plimble plimble_page_files)
