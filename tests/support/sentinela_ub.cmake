# Runs the sentinel program and checks that the sanitizer stopped it at its
# undefined behaviour.
execute_process(COMMAND ${PROGRAMA} RESULT_VARIABLE codigo OUTPUT_VARIABLE saida ERROR_VARIABLE erros)
if(codigo EQUAL 0 OR saida MATCHES "continuou")
  message(FATAL_ERROR "O sanitizador não parou no primeiro erro (código ${codigo}):\n${saida}${erros}")
endif()
if(NOT erros MATCHES "runtime error")
  message(FATAL_ERROR "O programa parou sem o relatório do sanitizador (código ${codigo}):\n${erros}")
endif()
