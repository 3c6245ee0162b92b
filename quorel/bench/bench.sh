#!/bin/sh
# Assembles a generated source of 200,000 lines of data directives and
# labels with -los and reports source lines per second (all three passes)
# and peak memory, and with valgrind installed the instructions the whole
# run executes, which unlike the time does not depend on the load of the
# machine; then a source whose lines come mostly from macro expansions
# (20,000 calls of a macro that calls another, with a fresh label and an
# .irp block each), reported as lines assembled per second, source and
# expanded lines together, and its instructions.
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

# The best of three runs on the source $1, in seconds.
bestof3() {
    best=
    for run in 1 2 3; do
        start=$(date +%s.%N)
        "$quorel" -los -x "$1" > /dev/null
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

cd "$work"
best=$(bestof3 bench)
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

# Every listed line, from the source or an expansion, has its line number
# in columns 27 to 31 followed by a blank.
best=$(bestof3 macros)
assembled=$(awk 'substr($0, 32, 1) == " " && substr($0, 27, 5) ~ /^ *[0-9]+$/' macros.lst | wc -l)
echo "macro-heavy source: $(wc -l < macros.asm) lines, $assembled lines assembled with the expansions"
echo "best of 3:        $best s"
echo "lines per second: $(echo "$assembled / $best" | bc)"
if command -v valgrind > /dev/null; then
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$quorel" -los -x macros 2>&1 > /dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/instructions:     \1/p'
fi
