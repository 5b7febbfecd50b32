include(GoogleTest)

# The test programs' precompiled headers (FxPch.cmake): every one of them
# links Qt Widgets (through fxtestmain) and GoogleTest.
fx_pch_dono(testes LIBS Qt6::Widgets GTest::gtest)

# fx_add_gtest(name SOURCES a.cpp b.cpp LIBS fxcore ... [LABELS bench])
# A GoogleTest program. A program of unit tests is one CTest case that runs
# all its tests in one process (every test builds its own environment, and
# starting Qt and a database for each of some thousand cases would cost the
# test command more than the tests); a benchmark's cases are CTest cases of
# their own, so that each case's memory peak is its own.
function(fx_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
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

# fx_add_qtest(name SOURCES a.cpp LIBS ...): a QTest program for screens, one CTest case.
function(fx_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  fx_pch(${name} telas)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
