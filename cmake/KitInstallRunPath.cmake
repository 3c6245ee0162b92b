# Run at install time for a program linked against the sound library, after
# the program is installed: its library search path is removed where the
# system finds the library by itself (an install for /usr). The prefix is
# the one installed to, which may differ from the one configured.
#   kit_program             the program, relative to the prefix (bin/nsfwave)
#   kit_lib_dir             the library folder, relative to the prefix or absolute
#   kit_implicit_link_dirs  the folders the system searches
set(lib_dir "${CMAKE_INSTALL_PREFIX}/${kit_lib_dir}")
if(IS_ABSOLUTE "${kit_lib_dir}")
  set(lib_dir "${kit_lib_dir}")
endif()
list(FIND kit_implicit_link_dirs "${lib_dir}" system_dir)
if(system_dir GREATER -1)
  file(RPATH_REMOVE FILE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kit_program}")
endif()
