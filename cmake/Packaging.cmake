# Debian packages, made by `cpack -G DEB` in a build configured for /usr
# (README, "Debian packages"): the programs, the sound library's run-time
# part and its development part, each named as Debian names such parts.
set(kit_maintainer "The 8-bit kit developers <kit@example.org>")
set(CPACK_PACKAGE_NAME 8bit-kit)
set(CPACK_PACKAGE_VENDOR "The 8-bit kit developers")
set(CPACK_PACKAGE_CONTACT ${kit_maintainer})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL tools runtime development)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${kit_maintainer})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(kit_library_depends "libwavora1 (= ${PROJECT_VERSION}-1)")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME 8bit-kit)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS ${kit_library_depends})
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "tools for 6502, HuC6280 and Z80 console and computer software
Command-line tools for the Famicom/NES, the PC-Engine, the MSX and the Game
Boy: romdis lists 6502 and HuC6280 code with register names, quorel
assembles Z80, Z180, R800 and Game Boy source into relocatable objects,
zlister lists Z80 code, diskpull takes files out of MSX-DOS disk images,
statekss turns MSX emulator states into KSS music, nsfwave renders NSF
music to WAV, nsflog writes NSF register logs and bincut cuts slices of
binary files.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libwavora1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "NSF music player library
Wavora plays NSF music files: a 6502 with exact cycle counts, the NES
sound chip and the cartridge chips VRC6, VRC7, FDS, MMC5, Namco 163 and
Sunsoft 5B, rendered to 16-bit samples at any rate. It also records every
sound-register write as a register log.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libwavora-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS ${kit_library_depends})
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "NSF music player library - development files
Wavora plays NSF music files. This package holds the C header, the link
library, the pkg-config file, the CMake package (Wavora::wavora), the
manual page and an example program.")

# Compresses the manual pages and adds the copyright file and the changelog
# that every Debian package carries.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/DebianFiles.cmake)
set(CPACK_KIT_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
include(CPack)
