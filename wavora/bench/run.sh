#!/bin/sh
# Speed of the sound library against the reference player, side by side:
# builds the bench program against build/lib/libwavora.so and runs it on
# the busiest test song and on any songs given as arguments (file[:track]).
#   wavora/bench/run.sh [build-dir] [song.nsf[:track]...]
set -e
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
[ $# -gt 0 ] && shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -O2 -std=c++20 -I"$top/wavora/include" "$here/render_bench.cpp" -o "$out/render_bench" \
    -L"$build/lib" -Wl,-rpath,"$build/lib" -lwavora -lgme
"$out/render_bench" "$build/wavora/tests/nsf/little_song.nsf" "$@"
