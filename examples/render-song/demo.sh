#!/usr/bin/env bash
# Installs the built kit into a scratch prefix, builds render_song against
# it with nothing but pkg-config, and renders ten seconds of the example song.
set -euo pipefail
cmake --install "$KIT_EXAMPLES/../build" --prefix "$PWD/prefix" >/dev/null
export PKG_CONFIG_PATH=$PWD/prefix/lib/pkgconfig
# shellcheck disable=SC2046  # the flags are a list of words
cc "$KIT_EXAMPLES/render-song/render_song.c" $(pkg-config --cflags --libs wavora) -o render_song
LD_LIBRARY_PATH=$PWD/prefix/lib ./render_song "$KIT_EXAMPLES/nsfwave/song.nsf" song.wav 10
ls -l song.wav
