# cmake -DLISTA=<file> [-DESPERA_FALHA=1] -P FxSemCaixas.cmake
# Reads the list of a rules library's sources (lines "library|path") and
# fails naming every line that opens a box or a dialog of the platform layer
# or takes in a widget.
file(STRINGS "${LISTA}" linhas)
set(caixas "mensagem|aviso|erro|pergunta|permissaoNegada|entrada|abrirArquivo|salvarArquivo|escolherPasta|escolherCor|configurarImpressora|backend")
set(proibidos
  "plataforma::(${caixas})[ \t\r\n]*\\("
  "using[ \t]+(fx::)?plataforma::(${caixas})[^A-Za-z0-9_]"
  "using[ \t]+namespace[ \t]+(fx::)?plataforma[^A-Za-z0-9_:]"
  "#[ \t]*include[ \t]*[<\"](QMessageBox|QFileDialog|QInputDialog|QColorDialog|QPrintDialog|QDialog|QWidget|QtWidgets)[>\"]"
  "#[ \t]*include[ \t]*\"core/widgets/")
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
  message(FATAL_ERROR "A rules library opens a box or takes in a widget:\n${achados}")
endif()
list(LENGTH linhas total)
message(STATUS "${total} sources of rules libraries checked")
