# The sound tests' tools and songs, in one place: ca65 and ld65 assemble the
# test songs (ca65 sources) into NSF files at build time, and the reference
# player is the library that only the sound tests and benchmark link.
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)
find_library(GME_LIBRARY gme REQUIRED)

# All test songs land in one folder, build/wavora/tests/nsf.
set(SOUND_TEST_SONG_DIR ${CMAKE_BINARY_DIR}/wavora/tests/nsf)

# add_sound_test_songs(<target> CONFIG <linker config> SOURCES <song.s>...
#                      [INCLUDE <folder>] [DEPENDS <file>...])
# assembles each source into <song>.nsf and makes <target> build them all.
function(add_sound_test_songs target)
  cmake_parse_arguments(S "" "CONFIG;INCLUDE" "SOURCES;DEPENDS" ${ARGN})
  set(songs)
  foreach(source ${S_SOURCES})
    get_filename_component(song ${source} NAME_WE)
    set(output ${SOUND_TEST_SONG_DIR}/${song}.nsf)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_TEST_SONG_DIR}
      COMMAND ${CA65} -I ${S_INCLUDE} -o ${SOUND_TEST_SONG_DIR}/${song}.o ${source}
      COMMAND ${LD65} -C ${S_CONFIG} -o ${output} ${SOUND_TEST_SONG_DIR}/${song}.o
      DEPENDS ${source} ${S_CONFIG} ${S_DEPENDS}
      VERBATIM)
    list(APPEND songs ${output})
  endforeach()
  add_custom_target(${target} DEPENDS ${songs})
endfunction()
