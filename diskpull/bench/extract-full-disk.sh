#!/usr/bin/env bash
# Extracts every file of a full 720 KB disk image with diskpull and with
# mcopy (-m, so that both set the files' times), side by side: the two take
# turns, each run into a fresh directory, and the median of each is printed.
#   diskpull/bench/extract-full-disk.sh [rounds] [scratch directory]
# Defaults: 100 rounds, a new directory under /tmp. Needs build/bin/diskpull,
# mkfs.fat and mtools.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-100}
diskpull="$PWD/build/bin/diskpull"
work=$(mktemp -d "${2:-/tmp}/diskpull-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export MTOOLS_NO_VFAT=1 MTOOLS_SKIP_CHECK=1
PATH=/usr/sbin:/sbin:$PATH

# 100 files of 1 to 15 KB; mcopy stops when the disk is full.
image="$work/full.dsk"
mkfs.fat -C -F 12 -S 512 -s 2 -R 1 -f 2 -r 112 -M 0xF9 -g 2/9 -i 12345678 "$image" 720 >/dev/null
mkdir "$work/in"
for i in $(seq 0 99); do
  head -c $(( (i * 7919 % 14000) + 1000 )) /dev/urandom > "$work/in/F$i.BIN"
done
mcopy -i "$image" "$work"/in/* :: 2>/dev/null || true
echo "image: $(mdir -b -i "$image" :: | wc -l) files," \
  "$(mdir -i "$image" :: | awk '/bytes free/ {gsub(/[^0-9]/, ""); print}') bytes free"

now() { date +%s%N; }
: > "$work/diskpull.times"
: > "$work/mcopy.times"
for round in $(seq "$rounds"); do
  mkdir "$work/d$round" "$work/m$round"
  cd "$work/d$round"
  start=$(now); "$diskpull" "$image" >/dev/null; end=$(now)
  echo $(( end - start )) >> "$work/diskpull.times"
  cd "$work/m$round"
  start=$(now); mcopy -n -m -i "$image" "::*" .; end=$(now)
  echo $(( end - start )) >> "$work/mcopy.times"
  cd "$work"
  rm -rf "$work/d$round" "$work/m$round"
done
for tool in diskpull mcopy; do
  sort -n "$work/$tool.times" | awk -v t="$tool" -v r="$rounds" \
    '{ v[NR] = $1 } END { printf "%-9s median %6.2f ms, fastest %6.2f ms per whole disk (%d runs)\n", t, v[int((NR + 1) / 2)] / 1e6, v[1] / 1e6, r }'
done
