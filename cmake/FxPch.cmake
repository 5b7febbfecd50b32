# Precompiled headers. Nearly every source includes the same Qt and standard
# headers, and parsing them was most of the build's time: each set below is
# parsed once, by a small owner target, and every target of its level reuses
# it (REUSE_FROM). Only system headers go in, so changing the project's own
# headers never rebuilds a set.
#
# Levels: "nucleo" for core/ and its build tool (Qt Core, no widgets, so
# core/ cannot start using them by accident), "telas" for every other Qt
# library and program of the folders, "testes" for the test programs (telas
# plus GoogleTest; made in FxTesting.cmake).
#
# Reuse needs the same compile flags on the owner and on its users, and GCC
# refuses a set built with a macro its user lacks: each owner links only the
# Qt modules every user of its level has. QTest stays out, since its headers
# read macros that differ from one test folder to another. A set that
# cannot be used is reported by GCC (-Winvalid-pch).

# Off by default: a set is a memory image of about 200 MB that each compile
# maps and copies page by page. Alone, a compile with it takes a third less
# time; in a parallel build on a shared virtual machine those page copies
# cost more than the parsing they save (measured: the whole build took more
# processor time with the sets than without). Turn it on where page faults
# are cheap, e.g. a developer's own machine.
option(FX_PCH "Precompile the common Qt and standard headers" OFF)

set(FX_PCH_NUCLEO
  <algorithm> <cstdint> <functional> <memory> <optional> <stdexcept> <string> <utility> <vector>
  <QByteArray> <QChar> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QObject> <QRegularExpression> <QString> <QStringList> <QStringView> <QVariant>)

set(FX_PCH_TELAS ${FX_PCH_NUCLEO}
  <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QColor> <QComboBox> <QDialog> <QEvent> <QFont>
  <QFrame> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QImage> <QKeyEvent> <QLabel>
  <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu> <QPainter> <QPixmap> <QPlainTextEdit> <QPointer>
  <QPushButton> <QRadioButton> <QTextEdit> <QTimer> <QTreeView> <QVBoxLayout> <QWidget>)

set(FX_PCH_TESTES ${FX_PCH_TELAS}
  <QProcess> <QTemporaryDir> <gtest/gtest.h>)

# fx_pch_dono(nivel LIBS ...): the owner fxpch_<nivel> of a level's set, an
# object library with an empty source that only compiles the set, with the
# usage requirements (include folders, definitions) of LIBS.
function(fx_pch_dono nivel)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT FX_PCH)
    return()
  endif()
  set(fonte ${CMAKE_BINARY_DIR}/pch/${nivel}.cpp)
  file(CONFIGURE OUTPUT ${fonte} CONTENT "// The owner of the \"${nivel}\" precompiled headers.\n")
  add_library(fxpch_${nivel} OBJECT ${fonte})
  set_target_properties(fxpch_${nivel} PROPERTIES AUTOMOC OFF)
  target_link_libraries(fxpch_${nivel} PRIVATE ${ARG_LIBS})
  string(TOUPPER ${nivel} maiusculas)
  target_precompile_headers(fxpch_${nivel} PRIVATE ${FX_PCH_${maiusculas}})
endfunction()

# fx_pch(alvo nivel): the target reuses the level's set. Loading a set costs
# about a second, more than a file that needs few headers takes to compile:
# the file that gathers the target's moc output (empty unless the target has
# a Q_OBJECT class) goes without it.
function(fx_pch alvo nivel)
  if(FX_PCH AND TARGET fxpch_${nivel})
    target_precompile_headers(${alvo} REUSE_FROM fxpch_${nivel})
    get_target_property(pasta ${alvo} BINARY_DIR)
    set_source_files_properties(${pasta}/${alvo}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${alvo}
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

fx_pch_dono(nucleo LIBS Qt6::Core)
fx_pch_dono(telas LIBS Qt6::Widgets)

# True in `saida` when `alvo` reaches Qt Widgets through what it links
# (directly or through the libraries it links).
function(fx_pch_usa_widgets alvo saida)
  set(visitados "")
  set(pendentes ${alvo})
  set(achou FALSE)
  while(pendentes)
    list(POP_FRONT pendentes atual)
    if(atual IN_LIST visitados OR NOT TARGET ${atual})
      continue()
    endif()
    list(APPEND visitados ${atual})
    if(atual STREQUAL "Qt6::Widgets")
      set(achou TRUE)
      break()
    endif()
    get_target_property(ligadas ${atual} INTERFACE_LINK_LIBRARIES)
    if(ligadas)
      list(APPEND pendentes ${ligadas})
    endif()
    get_target_property(tipo ${atual} TYPE)
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(ligadas ${atual} LINK_LIBRARIES)
      if(ligadas)
        list(APPEND pendentes ${ligadas})
      endif()
    endif()
  endwhile()
  set(${saida} ${achou} PARENT_SCOPE)
endfunction()

# The targets of a folder: those with Qt (AUTOMOC on) that reach Qt Widgets
# at the "telas" level, the others (core/ and its tool, the rules libraries
# that link only Qt Core) at the "nucleo" level; the plain C++ libraries
# (the bank's, chkdigit, hostinfo) have none.
function(fx_pch_pasta dir)
  get_property(alvos DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(alvo ${alvos})
    get_target_property(tipo ${alvo} TYPE)
    get_target_property(moc ${alvo} AUTOMOC)
    if(NOT tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR NOT moc)
      continue()
    endif()
    fx_pch_usa_widgets(${alvo} widgets)
    if(widgets)
      fx_pch(${alvo} telas)
    else()
      fx_pch(${alvo} nucleo)
    endif()
  endforeach()
  get_property(subpastas DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subpastas})
    fx_pch_pasta(${sub})
  endforeach()
endfunction()
