#!/usr/bin/env bash
# Lists a 64 KB image with romdis (-t and two mappers, the heaviest kind of
# run) and with da65 on the same image, side by side, and prints the time
# per run of each. Two images: pseudo-random bytes and the example Famicom
# program repeated four times.
#   romdis/bench/bench.sh [path/to/romdis] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
romdis=${1:-$here/../../build/bin/romdis}
runs=${2:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$here/../../examples/romdis/famicom.bin" <<'PY'
import random, sys
work, example = sys.argv[1], sys.argv[2]
r = random.Random(7)
open(f"{work}/random.bin", "wb").write(bytes(r.randrange(256) for _ in range(65536)))
open(f"{work}/program.bin", "wb").write(open(example, "rb").read() * 4)
PY

# Seconds for `runs` runs of the command.
timed() {
  local from to
  from=$(date +%s.%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  to=$(date +%s.%N)
  echo "$from $to" | awk -v n="$runs" '{ printf "%.1f", ($2 - $1) * 1000 / n }'
}

printf '%-12s %14s %14s\n' image "romdis ms/run" "da65 ms/run"
for image in random program; do
  ours=$(timed "$romdis" "$work/$image.bin" "$work/romdis.lst" -m4 -m1 -t)
  theirs=$(timed da65 --cpu 6502 --start-addr 0 -o "$work/da65.s" "$work/$image.bin")
  printf '%-12s %14s %14s\n' "$image" "$ours" "$theirs"
done
