# What `cmake --install` puts under the prefix (see src/desktop/GameFolders.h for how the game
# finds it again):
#   bin/plimble
#   share/plimble/assets, share/plimble/art (the baked pictures), share/plimble/fonts (the UI
#     font with its licence), share/plimble/icon.png (the window's icon)
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/<id>.png and scalable/apps/<id>.svg
#   share/doc/plimble/LICENSE
include(GNUInstallDirs)

# The icon in the sizes the desktop's icon theme asks for, from data/icon.svg.
set(PLIMBLE_ICON_SIZES 16 24 32 48 64 128 256 512)
set(PLIMBLE_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/data/icon.svg)
set(icons)
foreach(size IN LISTS PLIMBLE_ICON_SIZES)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/apps)
  add_custom_command(OUTPUT ${folder}/${PLIMBLE_APP_ID}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${folder}/${PLIMBLE_APP_ID}.png ${PLIMBLE_ICON_SVG}
    DEPENDS ${PLIMBLE_ICON_SVG}
    COMMENT "Baking the ${size} px icon"
    VERBATIM)
  list(APPEND icons ${folder}/${PLIMBLE_APP_ID}.png)
  install(FILES ${folder}/${PLIMBLE_APP_ID}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(plimble_icons DEPENDS ${icons})
add_dependencies(plimble plimble_icons)

set(share ${CMAKE_INSTALL_DATADIR}/plimble)
install(TARGETS plimble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${share}/assets PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${PLIMBLE_BAKED_ART_DIR}/ DESTINATION ${share}/art)
install(FILES ${PLIMBLE_FONT_FILE} DESTINATION ${share}/fonts RENAME ComicNeue-Bold.otf)
if(EXISTS /usr/share/doc/fonts-comic-neue/copyright)
  install(FILES /usr/share/doc/fonts-comic-neue/copyright DESTINATION ${share}/fonts RENAME ComicNeue-copyright)
endif()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/128x128/apps/${PLIMBLE_APP_ID}.png DESTINATION ${share} RENAME icon.png)
install(FILES ${PLIMBLE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PLIMBLE_APP_ID}.svg)
install(FILES data/${PLIMBLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${PLIMBLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/plimble)
