# Installing the sound library for programs built elsewhere: the shared
# library with its soname and development links, the header, a pkg-config
# file, a CMake package giving Wavora::wavora, and the manual pages.
include(CMakePackageConfigHelpers)

set_target_properties(wavora_headers PROPERTIES EXPORT_NAME headers)
install(TARGETS wavora wavora_headers EXPORT WavoraTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(FILES include/wavora/tunebox.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/wavora COMPONENT development)

set(wavora_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Wavora)
install(EXPORT WavoraTargets NAMESPACE Wavora:: DESTINATION ${wavora_cmake_dir} COMPONENT development)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/WavoraConfigVersion.cmake
  VERSION ${WAVORA_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES package/WavoraConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/WavoraConfigVersion.cmake
  DESTINATION ${wavora_cmake_dir} COMPONENT development)

# The pkg-config file names the prefix installed to, which `cmake --install
# --prefix` may choose after configuring: so it is written at install time.
set(prefix "@prefix@")
foreach(dir LIBDIR INCLUDEDIR)
  set(pc_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(pc_${dir} "${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(package/wavora.pc.in ${CMAKE_CURRENT_BINARY_DIR}/wavora.pc.in @ONLY)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/wavora.pc.in\" \"${CMAKE_CURRENT_BINARY_DIR}/install/wavora.pc\" @ONLY)
" COMPONENT development)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install/wavora.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT development)

kit_add_man_page(wavora.3 COMPONENT development)
kit_add_man_page(nsd.5)

# A C program that renders a song through the installed library.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/render-song DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  COMPONENT development PATTERN demo.sh EXCLUDE)
