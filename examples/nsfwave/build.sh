#!/usr/bin/env bash
# Assembles the example song: build.sh [OUTPUT], by default song.nsf beside
# this script. Needs ca65 and ld65 (package cc65).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/song.nsf}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ca65 -I "$here" -o "$work/driver.o" "$here/driver.s"
ld65 -C "$here/song.cfg" -o "$out" "$work/driver.o"
