# Run at install time for a program linked against the sound library, after
# the program is installed: its search path $ORIGIN/../lib is made to name
# the library folder of this install, or is removed where the system finds
# the library by itself. The prefix is the one installed to, which may
# differ from the one configured.
#   kit_program             the program, relative to the prefix (bin/nsfwave)
#   kit_lib_dir             the library folder, relative to the prefix or absolute
#   kit_implicit_link_dirs  the folders the system searches
set(program "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kit_program}")
get_filename_component(bin_dir "${CMAKE_INSTALL_PREFIX}/${kit_program}" DIRECTORY)
set(lib_dir "${CMAKE_INSTALL_PREFIX}/${kit_lib_dir}")
if(IS_ABSOLUTE "${kit_lib_dir}")
  set(lib_dir "${kit_lib_dir}")
endif()
file(RELATIVE_PATH lib_from_bin "${bin_dir}" "${lib_dir}")
list(FIND kit_implicit_link_dirs "${lib_dir}" system_dir)
if(system_dir GREATER -1)
  file(RPATH_REMOVE FILE "${program}")
elseif(NOT lib_from_bin STREQUAL "../lib")
  file(RPATH_CHANGE FILE "${program}" OLD_RPATH "$ORIGIN/../lib" NEW_RPATH "$ORIGIN/${lib_from_bin}")
endif()
