#!/usr/bin/env bash
# Times nsfwave and nsflog on the example song and shows their peak memory
# for a short and a long play, which should be about the same.
#   nsftools/bench/render_speed.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$top/build}/bin
song=$top/examples/nsfwave/song.nsf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command; prints its wall time, the real-time factor for `seconds`
# of music and its peak resident memory.
measure() {
    local label=$1 seconds=$2
    shift 2
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" 2>/dev/null
    read -r wall kb <"$work/time"
    awk -v l="$label" -v s="$seconds" -v w="$wall" -v k="$kb" \
        'BEGIN { printf "%-34s %7.2f s  %8.0fx real time  %6d KB peak\n", l, w, (w > 0 ? s / w : 0), k }'
}

measure "nsfwave 30 s at 44100 Hz" 30 "$bin/nsfwave" -t 30 -o "$work/a.wav" "$song"
measure "nsfwave 600 s at 44100 Hz" 600 "$bin/nsfwave" -t 600 -o "$work/b.wav" "$song"
measure "nsflog 30 s, sync 0" 30 "$bin/nsflog" -s 0 -t 30 -o "$work/a.nsd" "$song"
measure "nsflog 600 s, sync 0" 600 "$bin/nsflog" -s 0 -t 600 -o "$work/b.nsd" "$song"
