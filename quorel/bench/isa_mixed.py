#!/usr/bin/env python3
"""Times quorel and the GNU assembler of binutils-z80 side by side on
200,000 lines of mixed Z80 instructions, written once in each syntax, and
checks that both give the same bytes.

    quorel/bench/isa_mixed.py [build/bin/quorel] [lines]

Prints the best of three runs of each, in seconds, and the ratio, and the
time quorel takes with its listing and symbol file too (-los).
"""
import os
import subprocess
import sys
import tempfile
import time

REGS = ["b", "c", "d", "e", "h", "l", "a"]
PAIRS = ["bc", "de", "hl", "sp"]


def operands(i):
    """The registers, numbers and indexed operands of the i-th line."""
    d = (i % 200) - 100
    x = "ix" if i % 2 else "iy"
    return {
        "r": REGS[i % 7], "s": REGS[(i // 7) % 7], "p": PAIRS[i % 4],
        "q": "af" if PAIRS[i % 4] == "sp" else PAIRS[i % 4],
        "n": "0x%X" % ((i * 37) & 0xFF), "nn": "0x%X" % ((i * 1237) & 0xFFFF),
        "b": i % 8, "k": (i % 100) - 50, "j": (i % 60) - 30, "v": (i % 8) * 8, "m": i % 3,
        "xo": "%d(%s)" % (d, x), "xg": "(%s%s%d)" % (x, "+" if d >= 0 else "-", abs(d)),
    }


# Each line of the mix: our text and the GNU text, as format strings.
FORMS = [
    ("ld {r},{s}", "ld {r},{s}"),
    ("ld {r},#{n}", "ld {r},{n}"),
    ("ld {r},{xo}", "ld {r},{xg}"),
    ("ld {xo},#{n}", "ld {xg},{n}"),
    ("ld {p},#{nn}", "ld {p},{nn}"),
    ("ld ({nn}),{p}", "ld ({nn}),{p}"),
    ("add a,{r}", "add a,{r}"),
    ("and #{n}", "and {n}"),
    ("xor {xo}", "xor {xg}"),
    ("sbc hl,{p}", "sbc hl,{p}"),
    ("inc {r}", "inc {r}"),
    ("dec {p}", "dec {p}"),
    ("bit {b},{r}", "bit {b},{r}"),
    ("set {b},{xo}", "set {b},{xg}"),
    ("rlc {r}", "rlc {r}"),
    ("srl (hl)", "srl (hl)"),
    ("push {q}", "push {q}"),
    ("jp nz,{nn}", "jp nz,{nn}"),
    ("call {nn}", "call {nn}"),
    ("jr nc,.{k:+d}", "jr nc,${k:+d}"),
    ("djnz .{j:+d}", "djnz ${j:+d}"),
    ("ex de,hl", "ex de,hl"),
    ("out ({n}),a", "out ({n}),a"),
    ("in {r},(c)", "in {r},(c)"),
    ("ldir", "ldir"),
    ("rst {v}", "rst {v}"),
    ("im {m}", "im {m}"),
    ("ret z", "ret z"),
]


def ours_and_gnu(i):
    """The i-th instruction of the mix in both syntaxes."""
    o, g = FORMS[i % len(FORMS)]
    v = operands(i)
    return o.format(**v), g.format(**v)


def best(cmd, cwd, runs=3):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - t)
    return min(times)


def our_bytes(obj):
    """The data bytes of the T lines in order: the mix is absolute and the
    records follow one another (their addresses wrap at 64 KB)."""
    out = bytearray()
    for line in open(obj):
        w = line.split()
        if w and w[0] == "T":
            out += bytes(int(v, 16) for v in w[3:])
    return bytes(out)


def main():
    quorel = sys.argv[1] if len(sys.argv) > 1 else "build/bin/quorel"
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    quorel = os.path.abspath(quorel)
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "mix.asm"), "w") as ours, open(os.path.join(work, "mix.s"), "w") as gnu:
            for i in range(lines):
                o, g = ours_and_gnu(i)
                ours.write("\t%s\n" % o)
                gnu.write("\t%s\n" % g)
        t_ours = best([quorel, "-o", "mix.o", "mix.asm"], work)
        t_full = best([quorel, "-los", "-x", "mix"], work)
        t_gnu = best(["z80-unknown-coff-as", "-march=z80", "-o", "g.o", "mix.s"], work)
        subprocess.run(["z80-unknown-coff-objcopy", "-O", "binary", "-j", ".text", "g.o", "g.bin"], cwd=work, check=True)
        same = our_bytes(os.path.join(work, "mix.o")) == open(os.path.join(work, "g.bin"), "rb").read()
        print("lines %d" % lines)
        print("quorel               %.3f s" % t_ours)
        print("z80-unknown-coff-as  %.3f s" % t_gnu)
        print("ratio (as / quorel)  %.2f" % (t_gnu / t_ours))
        print("quorel -los          %.3f s" % t_full)
        print("same bytes           %s" % ("yes" if same else "NO"))
        return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
