# Test helpers shared by every tests/<area> folder.
#
#   qt316_gtest(NAME LABEL SOURCES... LIBS ...)  plain C++ code under GoogleTest
#   qt316_qttest(NAME LABEL SOURCES... LIBS ...) Qt code under Qt Test
#
# Each test runs with the offscreen platform so that windows can be created
# on a machine without a display.

function(_qt316_register name label)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS ${label}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 300)
  # Real-time tests measure intervals of tens of milliseconds; they run alone
  # so that the other tests do not starve their threads.
  if(label STREQUAL "e2e" OR label STREQUAL "peer")
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

function(qt316_gtest name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  _qt316_register(${name} ${label})
endfunction()

function(qt316_qttest name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  _qt316_register(${name} ${label})
endfunction()
