# cmake -DLISTA=<file> [-DESPERA_FALHA=1] -P FxSemCaixas.cmake
# Reads the list of a rules library's sources (lines "library|path") and
# fails naming every line that opens a box or a dialog of the platform layer,
# takes in a widget or a header of the shell (the screens' library), or
# reaches the program's connection by itself (gCnnBanco, or a transaction
# guard made without a connection, which takes gCnnBanco): a rule works on
# the connection it is given.
file(STRINGS "${LISTA}" linhas)
set(caixas "mensagem|aviso|erro|pergunta|permissaoNegada|entrada|abrirArquivo|salvarArquivo|escolherPasta|escolherCor|configurarImpressora|backend")
set(proibidos
  "plataforma::(${caixas})[ \t\r\n]*\\("
  "using[ \t]+(fx::)?plataforma::(${caixas})[^A-Za-z0-9_]"
  "using[ \t]+namespace[ \t]+(fx::)?plataforma[^A-Za-z0-9_:]"
  "#[ \t]*include[ \t]*[<\"](QMessageBox|QFileDialog|QInputDialog|QColorDialog|QPrintDialog|QDialog|QWidget|QtWidgets)[>\"]"
  "#[ \t]*include[ \t]*\"core/widgets/"
  "#[ \t]*include[ \t]*\"shell/"
  "(^|[^A-Za-z0-9_])gCnnBanco([^A-Za-z0-9_]|$)"
  "(^|[^A-Za-z0-9_])(fx::)?(Transacao|TransacaoLeitura)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*(,|[{][ \t]*[}])")
set(achados "")
foreach(linha IN LISTS linhas)
  string(REPLACE "|" ";" partes "${linha}")
  list(GET partes 0 alvo)
  list(GET partes 1 caminho)
  if(caminho MATCHES "\\.qrc$")
    continue()
  endif()
  # One list item per line: the semicolons of the code must not split it.
  file(READ "${caminho}" texto)
  string(REPLACE ";" "," texto "${texto}")
  string(REPLACE "\n" ";" fonte "${texto}")
  set(n 0)
  foreach(f IN LISTS fonte)
    math(EXPR n "${n} + 1")
    # Comments may name the calls.
    string(REGEX REPLACE "//.*$" "" codigo "${f}")
    foreach(p IN LISTS proibidos)
      if(codigo MATCHES "${p}")
        string(APPEND achados "${alvo}: ${caminho}:${n}: ${f}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(achados)
  message(FATAL_ERROR "A rules library opens a box, takes in a widget or the shell, or reaches gCnnBanco:\n${achados}")
endif()
list(LENGTH linhas total)
message(STATUS "${total} sources of rules libraries checked")
