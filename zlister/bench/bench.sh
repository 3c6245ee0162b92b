#!/usr/bin/env bash
# Lists a 64 KB image of mixed Z80 code with zlister and, side by side on the
# same image, with z80dasm, and prints the mean wall-clock time of one run.
#   zlister/bench/bench.sh [RUNS]      (default 20; zlister from build/bin)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zlister=${ZLISTER:-$here/../../build/bin/zlister}
runs=${1:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make-image.py" "$work/mixed.bin"

# Mean milliseconds of one run of the command, its output thrown away
# (z80dasm warns on standard error about code that is not 8080 code).
mean_ms() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.2f", ns / n / 1e6 }'
}

echo "64 KB of mixed code, mean of $runs runs:"
printf '  %-44s %8s ms  %6d lines\n' "zlister" "$(mean_ms "$zlister" "$work/mixed.bin")" \
  "$("$zlister" "$work/mixed.bin" 2>/dev/null | wc -l)"
printf '  %-44s %8s ms  %6d lines\n' "z80dasm -g 0" "$(mean_ms z80dasm -g 0 "$work/mixed.bin")" \
  "$(z80dasm -g 0 "$work/mixed.bin" 2>/dev/null | wc -l)"
printf '  %-44s %8s ms  %6d lines\n' "z80dasm -a -t -g 0 (addresses and bytes too)" \
  "$(mean_ms z80dasm -a -t -g 0 "$work/mixed.bin")" "$(z80dasm -a -t -g 0 "$work/mixed.bin" 2>/dev/null | wc -l)"
