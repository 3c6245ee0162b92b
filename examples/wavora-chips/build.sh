#!/usr/bin/env bash
# Assembles the VRC6 version of the example song: build.sh [OUTPUT], by
# default lights_vrc6.nsf beside this script. The notes and the memory
# layout are the NES version's (../nsfwave). Needs ca65 and ld65 (cc65).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
song=$here/../nsfwave
out=${1:-$here/lights_vrc6.nsf}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ca65 -I "$song" -o "$work/driver.o" "$here/driver.s"
ld65 -C "$song/song.cfg" -o "$out" "$work/driver.o"
