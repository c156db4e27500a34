# The art pipeline: the build bakes every SVG of the art into a PNG at the sprite's own pixel
# size (the width and height of its <svg>), and the drawing code loads the PNG by sprite name;
# SVG is never rasterised while the game runs.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
function(plimble_bake_art target svgFolder pngFolder)
  file(GLOB svgs CONFIGURE_DEPENDS ${svgFolder}/*.svg)
  set(pngs)
  foreach(svg IN LISTS svgs)
    get_filename_component(name ${svg} NAME_WLE)
    set(png ${pngFolder}/${name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${pngFolder}
      COMMAND ${RSVG_CONVERT} --output ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Baking ${name}.svg"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  add_custom_target(${target} DEPENDS ${pngs})
endfunction()
