#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a user would: every
# program runs from the prefix, the C example is built with nothing but
# `pkg-config --cflags --libs wavora` and again as a CMake project with
# find_package(Wavora), and both render the same samples as nsfwave.
#   install_check.sh BUILD_DIR SOURCE_DIR LIBDIR PROGRAMS [C_FLAGS]
# LIBDIR is the library folder relative to the prefix; PROGRAMS is a
# comma-separated list; C_FLAGS go to the example's compiler (the sanitizer
# flags of a sanitizer build).
set -euo pipefail
build=$1 source=$2 libdir=$3 programs=${4//,/ } cflags=${5:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
status=0
fail() { echo "FAIL: $*"; status=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in include/wavora/tunebox.h "$libdir"/libwavora.so.1 "$libdir"/libwavora.so "$libdir"/pkgconfig/wavora.pc \
            "$libdir"/cmake/Wavora/WavoraConfig.cmake share/man/man3/wavora.3 share/man/man3/TUNEBOX_Render.3 share/man/man5/nsd.5 \
            share/man/man5/quorel-object.5 share/doc/8bit-kit/README.md \
            share/doc/8bit-kit/examples/render-song/render_song.c; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
[ "$(readlink "$prefix/$libdir/libwavora.so")" = libwavora.so.1 ] || fail "libwavora.so does not link to the soname"
real=$(readlink "$prefix/$libdir/libwavora.so.1")
[[ $real =~ ^libwavora\.so\.1\.[0-9]+\.[0-9]+$ ]] || fail "libwavora.so.1 links to $real"
grep -qx "prefix=$prefix" "$prefix/$libdir/pkgconfig/wavora.pc" || fail "wavora.pc names another prefix"

# Every program starts from the prefix, with a bare environment, and ends
# with the status it has without arguments; each has its page and completion.
declare -A no_argument_status=([romdis]=255 [quorel]=1 [quolink]=1 [diskpull]=1 [statekss]=1)
for program in $programs; do
  [ -e "$prefix/share/man/man1/$program.1" ] || fail "no installed page for $program"
  [ -e "$prefix/share/bash-completion/completions/$program" ] || fail "no installed completion for $program"
  set +e
  output=$(cd "$scratch" && env -i PATH=/usr/bin:/bin "$prefix/bin/$program" </dev/null 2>&1)
  got=$?
  set -e
  [ "$got" = "${no_argument_status[$program]:-0}" ] || fail "$program from the prefix: status $got: $output"
done

# The samples nsfwave renders from the prefix: the example's must equal them.
song=$source/examples/nsfwave/song.nsf
(cd "$scratch" && "$prefix/bin/nsfwave" -t 2 -o nsfwave.wav "$song" 2>/dev/null)
tail -c +47 "$scratch/nsfwave.wav" >"$scratch/nsfwave.samples"
same_samples() {  # WAV file written by the example, what built it
  tail -c +45 "$1" | cmp -s - "$scratch/nsfwave.samples" || fail "$2: the samples differ from nsfwave's"
}

example=$prefix/share/doc/8bit-kit/examples/render-song
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
# shellcheck disable=SC2046,SC2086  # the flags are lists of words
cc -std=c99 -pedantic -Wall -Wextra -Werror $cflags "$example/render_song.c" $(pkg-config --cflags --libs wavora) \
  -o "$scratch/render_song_pc"
LD_LIBRARY_PATH=$prefix/$libdir "$scratch/render_song_pc" "$song" "$scratch/pc.wav" 2
same_samples "$scratch/pc.wav" "pkg-config build"

cmake -S "$example" -B "$scratch/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="$cflags" >/dev/null
cmake --build "$scratch/cmake-build" >/dev/null
"$scratch/cmake-build/render_song" "$song" "$scratch/cmake.wav" 2
same_samples "$scratch/cmake.wav" "find_package build"

# DESTDIR: the files land below it, and name the prefix without it.
DESTDIR=$scratch/stage cmake --install "$build" --prefix /opt/kit >/dev/null
grep -qx 'prefix=/opt/kit' "$scratch/stage/opt/kit/$libdir/pkgconfig/wavora.pc" || fail "DESTDIR install: wavora.pc prefix"
"$scratch/stage/opt/kit/bin/nsfwave" 2>&1 | grep -q '^Usage: ' || fail "DESTDIR install: nsfwave does not start"

[ $status = 0 ] && echo "the install in a fresh prefix works"
exit $status
