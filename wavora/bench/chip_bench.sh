#!/bin/sh
# Speed of the cartridge chips against the reference player: the library's
# benchmark (run.sh: 30 s at 44100 Hz, side by side in one run) on one test
# song per chip and the song with two chips. Builds what it needs in the
# build directory first.
#   wavora/bench/chip_bench.sh [build-dir]
set -e
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j4 --target wavora wavora_chip_songs >/dev/null
songs=$build/wavora/tests/nsf
exec "$here/run.sh" "$build" "$songs/chip_vrc6.nsf" "$songs/chip_vrc7.nsf" "$songs/chip_fds.nsf" \
    "$songs/chip_mmc5.nsf" "$songs/chip_n163.nsf" "$songs/chip_s5b.nsf" "$songs/chip_two.nsf"
