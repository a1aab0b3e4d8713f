# Helpers shared by every folder's CMakeLists.txt.

# harvela_area(NAME file...): the static library of one area of the show from the sources
# named, relative to the folder whose CMakeLists.txt calls it. Static rather than object
# libraries so that a target's dependencies reach whoever links it. Sources are listed, not
# globbed: a new file is added to its folder's list.
function(harvela_area name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# harvela_test(NAME SOURCES a.cpp b.cpp LIBS x y [LABELS l] [TIMEOUT s] [ONE_PROCESS] [SUITE]):
# one GoogleTest program, its cases registered with CTest one by one; with ONE_PROCESS the
# program is one CTest test, so that a costly set-up its cases share (a rendering, a decoding)
# is made once rather than once a case. A SUITE program is built but not registered: a script
# of scripts/tests.d runs it (a whole-artefact regeneration, minutes on one core).
function(harvela_test name)
  cmake_parse_arguments(T "ONE_PROCESS;SUITE" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  foreach(src ${T_SOURCES})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(FATAL_ERROR "${name}: test source ${src} does not exist")
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(T_SUITE)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(T_ONE_PROCESS)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  endif()
endfunction()

# harvela_bench(NAME SOURCES ... LIBS ...): one Google Benchmark program.
function(harvela_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
