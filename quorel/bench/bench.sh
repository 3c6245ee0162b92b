#!/bin/sh
# Assembles a generated source of 200,000 lines of data directives and
# labels with -los and reports source lines per second (all three passes)
# and peak memory, and with valgrind installed the instructions the whole
# run executes, which unlike the time does not depend on the load of the
# machine.
#   quorel/bench/bench.sh [path/to/quorel]
set -e
quorel=${1:-build/bin/quorel}
case $quorel in /*) ;; *) quorel=$PWD/$quorel ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Groups of eight lines: a label and its local label, bytes, words that
# refer to earlier labels, text, an assignment, a reservation.
awk 'BEGIN {
    for (g = 0; g < 25000; g++) {
        printf "lab%d:\t.db %d, 0x%02X, <lab%d, >lab%d\n", g, g % 256, g % 256, g, g
        printf "1$:\t.dw lab%d, lab%d + %d, 1$\n", g, (g > 0 ? g - 1 : 0), g % 16
        printf "\t.ascii \"data %d\" ; a comment\n", g
        printf "val%d = (lab%d - lab%d) * 2 + %d\n", g, g, (g > 0 ? g - 1 : 0), g % 100
        printf "\t.dw val%d, 0b1010, $$FF, 0q17\n", g
        printf "\t.db 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16\n"
        printf "\t.asciz \"text\\tand\\n\"\n"
        printf "\t.blkb 2\n"
    }
}' > "$work/bench.asm"
lines=$(wc -l < "$work/bench.asm")

cd "$work"
best=
for run in 1 2 3; do
    start=$(date +%s.%N)
    "$quorel" -los -x bench > /dev/null
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
done
echo "lines:            $lines"
echo "best of 3:        $best s"
echo "lines per second: $(echo "$lines / $best" | bc)"
if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "peak memory:      %M KB" "$quorel" -los -x bench > /dev/null
fi
if command -v valgrind > /dev/null; then
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$quorel" -los -x bench 2>&1 > /dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/instructions:     \1/p'
fi
