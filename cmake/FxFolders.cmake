# A folder joins the build once it has a CMakeLists.txt, so the layout can
# grow one subsystem at a time.
# Its Qt targets share the precompiled headers (FxPch.cmake).
function(fx_add_folder dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
    fx_pch_pasta(${CMAKE_SOURCE_DIR}/${dir})
  endif()
endfunction()

# fx_regras_sem_caixas(alvo): marks a folder's rules library. Its sources are
# scanned by the test regras_sem_caixas (tests/CMakeLists.txt): a rules
# library never opens a box or a dialog of the platform layer, holds a
# widget or takes in the shell, and works on the connection it is given,
# never on gCnnBanco by itself; its screens ask and show, and pass the
# program's connection.
function(fx_regras_sem_caixas alvo)
  set_property(GLOBAL APPEND PROPERTY FX_BIBLIOTECAS_REGRAS ${alvo})
endfunction()
