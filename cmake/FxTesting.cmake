include(GoogleTest)

# The test programs' precompiled headers (FxPch.cmake): every one of them
# links Qt Widgets (through fxtestmain) and GoogleTest.
fx_pch_dono(testes LIBS Qt6::Widgets GTest::gtest)

# The system's dynamic loader library (dlopen), as a target: the tests that
# load a built library by its path link it, and a test program links only
# targets.
add_library(fx::dl INTERFACE IMPORTED)
set_property(TARGET fx::dl PROPERTY IMPORTED_LIBNAME ${CMAKE_DL_LIBS})

# fx_add_gtest(name SOURCES a.cpp b.cpp LIBS fxcore ... [LABELS bench])
# A GoogleTest program. A program of unit tests is one CTest case that runs
# all its tests in one process (every test builds its own environment, and
# starting Qt and a database for each of some thousand cases would cost the
# test command more than the tests); a benchmark's cases are CTest cases of
# their own, so that each case's memory peak is its own.
# LIBS are names of targets only: a library misspelt or gone stops the
# configuration instead of dropping the program's tests.
function(fx_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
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
    add_test(NAME ${name} COMMAND ${name})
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
