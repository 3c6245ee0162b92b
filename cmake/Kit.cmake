# Helpers shared by every folder of the kit.

# Installed files go to three components, which the Debian packages follow:
# tools (programs, their manual pages, completions and docs), runtime (the
# sound library) and development (its header, link and package files).
set(KIT_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# A program of the kit: lands in build/bin and is installed to bin/, with its
# manual page <folder>/<name>.1 and its bash completion.
function(kit_add_program name)
  add_executable(${name} ${ARGN})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  set_property(GLOBAL APPEND PROPERTY KIT_PROGRAMS ${name})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.1)
    kit_add_man_page(${name}.1)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/completions/kit-programs.bash DESTINATION ${KIT_BASH_COMPLETION_DIR}
          RENAME ${name} COMPONENT tools)
endfunction()

# A program whose code is the static library <name>_core and whose main.cpp
# only calls it, so that its tests and fuzz target run the same code
# in-process.
#   kit_add_program_with_core(bincut bincut.cpp hex_value.cpp)
function(kit_add_program_with_core name)
  add_library(${name}_core STATIC ${ARGN})
  target_include_directories(${name}_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  kit_add_program(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_core)
endfunction()

# A hand-written manual page (mdoc) beside the sources, installed to
# share/man/man<section>, the section being the file's extension. Pages go
# with the programs unless COMPONENT says otherwise.
#   kit_add_man_page(wavora.3 COMPONENT development)
function(kit_add_man_page page)
  cmake_parse_arguments(M "" "COMPONENT" "" ${ARGN})
  if(NOT M_COMPONENT)
    set(M_COMPONENT tools)
  endif()
  get_filename_component(path ${page} ABSOLUTE)
  get_filename_component(page_name ${page} NAME)
  string(REGEX MATCH "[1-9]$" section ${page})
  set(man_dir ${CMAKE_INSTALL_MANDIR}/man${section})
  install(FILES ${path} DESTINATION ${man_dir} COMPONENT ${M_COMPONENT})
  set_property(GLOBAL APPEND PROPERTY KIT_MAN_PAGES ${path})
  # A library page names its functions (.Nm lines); each name gets a link to
  # the page, so that `man TUNEBOX_Render` finds it.
  if(section STREQUAL 3)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(STRINGS ${path} names REGEX "^\\.Nm [A-Za-z_0-9]+")
    if(NOT IS_ABSOLUTE ${man_dir})
      set(man_dir "\${CMAKE_INSTALL_PREFIX}/${man_dir}")
    endif()
    foreach(name ${names})
      string(REGEX REPLACE "^\\.Nm ([A-Za-z_0-9]+).*" "\\1" name "${name}")
      install(CODE "file(CREATE_LINK ${page_name} \"\$ENV{DESTDIR}${man_dir}/${name}.${section}\" SYMBOLIC)"
              COMPONENT ${M_COMPONENT})
    endforeach()
  endif()
endfunction()

# Links a program against the kit's sound library. Only such programs carry a
# library search path, relative to the program itself: ../lib, which holds in
# the build tree and in an install to a prefix, and the install's library
# folder where GNUInstallDirs chose another (lib64, for instance). An install
# whose library folder the system searches anyway (a package for /usr) drops
# the path. A program without one never looks for libraries in odd places,
# such as the current directory where it may be writing files.
function(kit_link_sound_library name)
  target_link_libraries(${name} PRIVATE wavora)
  file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set(search_path "$ORIGIN/../lib")
  if(NOT lib_from_bin STREQUAL "../lib")
    string(APPEND search_path ":$ORIGIN/${lib_from_bin}")
  endif()
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "${search_path}" BUILD_WITH_INSTALL_RPATH ON)
  install(CODE "set(kit_program \"${CMAKE_INSTALL_BINDIR}/${name}\")
    set(kit_lib_dir \"${CMAKE_INSTALL_LIBDIR}\")
    set(kit_implicit_link_dirs \"${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/KitInstallRunPath.cmake\")" COMPONENT tools)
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
