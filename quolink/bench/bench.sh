#!/bin/sh
# Assembles a generated program of 200,000 source lines in 20 modules with
# quorel, one run a module, then links the 20 objects with quolink (binary,
# map and symbol file), and reports the best of three of each. The modules
# overlay one area, so that all of them fit the 64 KB address space; each
# calls, loads and points at labels of the others.
#   quolink/bench/bench.sh [path/to/build/bin]
set -e
bin=${1:-build/bin}
case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

modules=20
awk -v modules=$modules 'BEGIN {
    for (m = 0; m < modules; m++) {
        f = sprintf("m%02d.asm", m)
        printf "\t.module m%02d\n\t.area BANK (OVR)\n", m > f
        lines = 2
        for (g = 0; lines < 200000 / modules; g++) {
            o = (m + 1 + g % (modules - 1)) % modules
            printf "m%d_%d::\tld hl,#m%d_%d\n", m, g, o, g > f
            printf "\tcall m%d_%d\n", o, g > f
            printf "1$:\tld a,#<m%d_%d\n", o, g > f
            printf "\tld b,#>m%d_%d\n", o, g > f
            printf "\tjr nz,1$\n" > f
            printf "\tjp m%d_%d\n", o, (g > 0 ? g - 1 : 0) > f
            printf "\t.dw m%d_%d, m%d_%d + 2\n", m, g, o, g > f
            printf "\t.db <m%d_%d, 0x%02X\n", o, g, g % 256 > f
            printf "\tret\n" > f
            printf "\tadd a,#%d\n", g % 256 > f
            lines += 10
        }
        close(f)
    }
}'
lines=$(cat m*.asm | wc -l)

now() { date +%s.%N; }
best() { awk -v t="$1" -v b="$2" 'BEGIN { print (b == "" || t < b) ? t : b }'; }

assemble=
link=
for run in 1 2 3; do
    start=$(now)
    for f in m*.asm; do "$bin/quorel" -g -o "${f%.asm}.o" "${f%.asm}" > /dev/null; done
    end=$(now)
    assemble=$(best "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$assemble")
    start=$(now)
    "$bin/quolink" -b bench.bin -m bench.map -y bench.sym m*.o
    end=$(now)
    link=$(best "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$link")
done
echo "source lines:        $lines in $modules modules"
echo "object files:        $(cat m*.o | wc -c) bytes, $(cat m*.o | grep -c '^T') text records"
echo "assembling (quorel): $assemble s (best of 3)"
echo "linking (quolink):   $link s (best of 3)"
awk -v a="$assemble" -v l="$link" 'BEGIN { print "linking takes:       " int(100 * l / a + 0.5) "% of the assembling time" }'
if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "quolink peak memory: %M KB" "$bin/quolink" -b bench.bin m*.o
fi
