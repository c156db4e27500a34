# Each layer of the code is a library whose include root holds its own folders and nothing
# else. A file reaches the headers of its layer and of the layers its library links, so an
# engine file that includes a game header, or the game one of a front end's, does not compile.
# The layers' folders sit side by side in src/, so each root is a folder of links to them in
# the build tree.
function(plimble_layer_root target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    get_filename_component(name ${folder} NAME)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# A layer's library from its folders' sources, with its include root.
function(plimble_layer target)
  set(sources)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE folderSources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folderSources})
  endforeach()
  add_library(${target} STATIC ${sources})
  plimble_layer_root(${target} ${ARGN})
endfunction()
