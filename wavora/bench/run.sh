#!/bin/sh
# Speed of the sound library against the reference player, side by side.
# In one process (render_bench): the busy song, the little song, and song 2
# of each chip test song and of the two-chip song, which play their notes
# over and over; 30 s and 300 s at 44100 Hz, five runs each. As a whole
# process: nsfwave against reference_wave writing the same WAV file of the
# busy song, five runs each, alternating. Builds what it needs first.
#   wavora/bench/run.sh [build-dir]
set -e
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j4 --target wavora nsfwave wavora_test_songs wavora_chip_songs wavora_bench_songs >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -O2 -std=c++20 -I"$top/wavora/include" "$here/render_bench.cpp" -o "$out/render_bench" \
    -L"$build/lib" -Wl,-rpath,"$build/lib" -lwavora -lgme
g++ -O2 -std=c++20 -I"$top/nsftools" "$here/reference_wave.cpp" "$top/nsftools/wav_header.cpp" \
    -o "$out/reference_wave" -lgme
songs=$build/wavora/tests/nsf
for seconds in 30 300; do
    "$out/render_bench" $seconds "$songs/busy_song.nsf" "$songs/little_song.nsf" \
        "$songs/chip_vrc6.nsf:2" "$songs/chip_vrc7.nsf:2" "$songs/chip_fds.nsf:2" "$songs/chip_mmc5.nsf:2" \
        "$songs/chip_n163.nsf:2" "$songs/chip_s5b.nsf:2" "$songs/chip_two.nsf:2"
done

# Wall time of a command, in seconds.
timed() {
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
# The median and the range of five figures.
spread() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f s (%.3f-%.3f)", v[3], v[1], v[5] }'
}
for seconds in 30 300; do
    ours=
    theirs=
    for run in 1 2 3 4 5; do
        ours="$ours $(timed "$build/bin/nsfwave" -t$seconds -o "$out/ours.wav" "$songs/busy_song.nsf")"
        theirs="$theirs $(timed "$out/reference_wave" $seconds "$songs/busy_song.nsf" 1 "$out/theirs.wav")"
    done
    echo "busy_song, $seconds s, whole process, median (range) of 5:" \
        "nsfwave $(spread $ours), reference_wave $(spread $theirs)"
done
