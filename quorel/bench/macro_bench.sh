#!/bin/sh
# Assembles a generated source whose lines come mostly from macro
# expansions (20,000 calls of a macro that calls another, with a fresh label
# and an .irp block each) with -los, and reports the lines assembled per
# second, source and expanded lines together (all three passes).
#   quorel/bench/macro_bench.sh [path/to/quorel]
set -e
quorel=${1:-build/bin/quorel}
case $quorel in /*) ;; *) quorel=$PWD/$quorel ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
    print "\t.macro\tpair\ta, b, ?here"
    print "here:\t.db\ta, b, a+b"
    print "\t.dw\there, a*b"
    print "\t.endm"
    print "\t.macro\tentry\tn"
    print "\tpair\tn, n+1"
    print "\t.irp\tk, 1, 2, 3"
    print "\t.db\tk*n"
    print "\t.endm"
    print "\t.ascii\t\"entry\""
    print "\t.endm"
    for (g = 0; g < 20000; g++) printf "\tentry\t%d\n", g % 250
}' > "$work/macros.asm"
source=$(wc -l < "$work/macros.asm")

cd "$work"
"$quorel" -los -x macros > /dev/null
# Every listed line, from the source or an expansion, has its line number
# in columns 27 to 31 followed by a blank.
lines=$(awk 'substr($0, 32, 1) == " " && substr($0, 27, 5) ~ /^ *[0-9]+$/' macros.lst | wc -l)
best=
for run in 1 2 3; do
    start=$(date +%s.%N)
    "$quorel" -los -x macros > /dev/null
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
done
echo "source lines:     $source"
echo "lines assembled:  $lines"
echo "best of 3:        $best s"
echo "lines per second: $(echo "$lines / $best" | bc)"
if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "peak memory:      %M KB" "$quorel" -los -x macros > /dev/null
fi
