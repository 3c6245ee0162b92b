#!/usr/bin/env bash
# Times the cartridge chips against the reference player: 30 s at 44100 Hz
# of each chip test song, both players in one run. Builds what it needs in
# build/ (an optimised build).
#   wavora/bench/chip_bench.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build >/dev/null
cmake --build build -j4 --target wavora_chip_bench wavora_chip_songs >/dev/null
build/wavora/wavora_chip_bench build/wavora/tests/nsf
