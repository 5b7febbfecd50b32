# A folder joins the build once it has a CMakeLists.txt, so the layout can
# grow one subsystem at a time.
# Its Qt targets share the precompiled headers (FxPch.cmake).
function(fx_add_folder dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
    fx_pch_pasta(${CMAKE_SOURCE_DIR}/${dir})
  endif()
endfunction()
