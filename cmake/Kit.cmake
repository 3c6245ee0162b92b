# Helpers shared by every folder of the kit.

# A program of the kit: lands in build/bin and is installed to bin/.
function(kit_add_program name)
  add_executable(${name} ${ARGN})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Links a program against the kit's sound library. Only such programs carry a
# library search path, ../lib beside their bin/, which holds in the build tree
# as it does once installed. A program without one never looks for libraries
# in odd places, such as the current directory where it may be writing files.
function(kit_link_sound_library name)
  target_link_libraries(${name} PRIVATE wavora)
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib" BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# A GoogleTest executable: lands in build/tests, links the run-a-program
# harness, and depends on the programs named after PROGRAMS so that they are
# built before the test runs.
#   kit_add_test(bincut_tests SOURCES a.cpp b.cpp PROGRAMS bincut)
function(kit_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;PROGRAMS;LIBRARIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE kit_harness GTest::gtest_main ${T_LIBRARIES})
  if(T_PROGRAMS)
    add_dependencies(${name} ${T_PROGRAMS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
endfunction()
