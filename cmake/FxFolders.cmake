# A folder joins the build once it has a CMakeLists.txt, so the layout can
# grow one subsystem at a time.
function(fx_add_folder dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()
