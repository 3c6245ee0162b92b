#!/bin/sh
# Speed of the cartridge chips against the reference player: the library's
# benchmark (run.sh: 30 s at 44100 Hz, side by side in one run) on one test
# song per chip and the song with two chips, each as song 2, which plays the
# notes over and over. Builds what it needs in the
# build directory first.
#   wavora/bench/chip_bench.sh [build-dir]
set -e
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j4 --target wavora wavora_chip_songs >/dev/null
songs=$build/wavora/tests/nsf
exec "$here/run.sh" "$build" "$songs/chip_vrc6.nsf:2" "$songs/chip_vrc7.nsf:2" "$songs/chip_fds.nsf:2" \
    "$songs/chip_mmc5.nsf:2" "$songs/chip_n163.nsf:2" "$songs/chip_s5b.nsf:2" "$songs/chip_two.nsf:2"
