#!/usr/bin/env bash
# Assembles the two example programs into raw ROM images:
#   famicom.s  -> famicom.bin   (16 KB at $C000, 6502)
#   pcengine.s -> pcengine.bin  (8 KB at $E000, HuC6280)
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for rom in famicom pcengine; do
  ca65 -o "$work/$rom.o" "$rom.s"
  ld65 -C "$rom.cfg" -o "$rom.bin" "$work/$rom.o"
done
