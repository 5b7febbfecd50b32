include(GoogleTest)

# The test programs' precompiled headers (FxPch.cmake): every one of them
# links Qt Widgets (through fxtestmain) and GoogleTest.
fx_pch_dono(testes LIBS Qt6::Widgets GTest::gtest)

# fx_fontes_da_familia(saida familia [PADROES padrão ...])
# The sources of a family of tests in the current folder, found by their
# prefix (<familia>_*.cpp and <familia>_*.h, or the patterns given): a file
# added to the family joins its program at the next build. A family listed
# with no source (its files renamed, moved or gone) stops the configuration
# naming it, as a folder listed without its CMakeLists.txt does, instead of
# leaving its program out while the rest of the suite passes.
function(fx_fontes_da_familia saida familia)
  cmake_parse_arguments(ARG "" "" "PADROES" ${ARGN})
  set(padroes ${familia}_*.cpp ${familia}_*.h)
  if(ARG_PADROES)
    set(padroes ${ARG_PADROES})
  endif()
  set(caminhos ${padroes})
  list(TRANSFORM caminhos PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  file(GLOB fontes CONFIGURE_DEPENDS ${caminhos})
  set(compiladas ${fontes})
  list(FILTER compiladas INCLUDE REGEX "\\.cpp$")
  if(NOT compiladas)
    file(RELATIVE_PATH pasta ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    list(JOIN padroes " " lista)
    message(FATAL_ERROR "The test family '${familia}' of ${pasta} is listed in the build but has no source file"
                        " (${lista}): renamed, moved or gone. Give it back its files or take it out of"
                        " ${pasta}/CMakeLists.txt.")
  endif()
  set(${saida} ${fontes} PARENT_SCOPE)
endfunction()

# fx_add_gtest(name SOURCES a.cpp b.cpp LIBS fxcore ... [LABELS bench] [ARGS ...])
# A GoogleTest program. A program of unit tests is one CTest case that runs
# all its tests in one process (every test builds its own environment, and
# starting Qt and a database for each of some thousand cases would cost the
# test command more than the tests); a benchmark's cases are CTest cases of
# their own, so that each case's memory peak is its own.
# LIBS are names of targets only: a library misspelt or gone stops the
# configuration instead of dropping the program's tests. ARGS go on the
# program's command line (Qt's own options, such as the screen the
# offscreen platform makes).
function(fx_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin
                                           LINK_LIBRARIES_ONLY_TARGETS ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock fxtestmain)
  fx_pch(${name} testes)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  if("bench" IN_LIST labels)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# fx_add_qtest(name SOURCES a.cpp LIBS ...): a QTest program for screens, one
# CTest case; LIBS are names of targets only, as for fx_add_gtest.
function(fx_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin
                                           LINK_LIBRARIES_ONLY_TARGETS ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  fx_pch(${name} telas)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
