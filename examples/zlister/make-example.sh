#!/usr/bin/env bash
# Assembles example.asm into example.bin, the raw bytes that load at 0x8000.
set -euo pipefail
cd "$(dirname "$0")"
pasmo example.asm example.bin
