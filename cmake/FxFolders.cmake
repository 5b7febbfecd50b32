# A folder of the build. A folder listed without its CMakeLists.txt (gone,
# renamed or misspelt) stops the configuration instead of leaving its
# libraries, and the tests that link them, out of the build.
# Its Qt targets share the precompiled headers (FxPch.cmake).
function(fx_add_folder dir)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "The folder '${dir}' is listed in the build but has no CMakeLists.txt.")
  endif()
  add_subdirectory(${dir})
  fx_pch_pasta(${CMAKE_SOURCE_DIR}/${dir})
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
