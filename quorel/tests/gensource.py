#!/usr/bin/env python3
"""Writes random quorel runs: source files, include files and a command
line, for comparing two builds of the assembler (see compare.py).

    quorel/tests/gensource.py SEED DIR

Writes the sources of run SEED into DIR and prints the command-line
arguments, one a line. The sources use every directive, operator and radix,
local labels, areas, includes, several source files, the instructions of
each instruction set with operands of every kind, and faults of every kind.
"""
import os
import random
import sys

KEYWORDS = """ld call jp jr djnz ret bit res set inc dec add adc sub sbc and cp or xor ex
push pop in out rl rlc rr rrc sla sra sll srl rst im ccf cpl daa di ei exx nop halt rla
rlca rra rrca scf cpd cpdr cpi cpir ind indr ini inir ldd lddr ldi ldir neg otdr otir
outd outi reti retn rld rrd otdm otdmr otim otimr slp in0 out0 mlt tst tstio mulu mulub
muluw lda ldh ldhl stop swap""".split()
SETS = [".z80", ".hd64", ".z180", ".r800", ".dmg"]
REGS = "b c d e h l a i r f ixh ixl iyh iyl".split()
PAIRS = "bc de hl sp ix iy af af' hl- hl+ hld hli".split()
CONDS = "nz z nc c po pe p m NZ C".split()
OPS = ["+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>"]
# A value in each notation of a radix.
RADIXFORMS = [
    lambda v: "0x%X" % v, lambda v: "0h%x" % v, lambda v: "$$%X" % v,
    lambda v: "0b" + bin(v)[2:], lambda v: "$%" + bin(v)[2:],
    lambda v: "0o%o" % v, lambda v: "0q%o" % v, lambda v: "$&%o" % v,
    lambda v: "0d%d" % v, lambda v: "$#%d" % v,
]
AREAOPTS = ["CON", "OVR", "REL", "ABS", "NOPAG", "PAG", "abs", "bogus"]


class Gen:
    def __init__(self, rng):
        self.r = rng
        self.labels = ["lab0"]
        self.names = ["val0", "ext", "Loop", "LOOP", "loop", ".", ".__.ABS."]

    def pick(self, seq):
        return self.r.choice(seq)

    def name(self):
        r = self.r
        k = r.random()
        if k < 0.05:
            return "n" + "x" * r.randint(70, 100) + str(r.randint(0, 3))
        if k < 0.5:
            return self.pick(self.labels)
        if k < 0.8:
            return self.pick(self.names)
        return self.pick(["a", "b", "q", "FF", "x_", "$tmp", "abc.d", "undef%d" % r.randint(0, 5)])

    def number(self):
        r = self.r
        v = r.choice([0, 1, 2, 7, 8, 15, 16, 127, 128, 255, 256, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
                      r.randint(0, 70000), 4294967296 + 5])
        form = r.randint(0, 12)
        if form < len(RADIXFORMS):
            return RADIXFORMS[form](v)
        if form == 10:
            return "%d$" % r.randint(0, 300)  # a local symbol reference
        if form == 11:
            return r.choice(["'A", "'\\n", '"AB', "'\\101", "0F", "019", "0X1G", "1010"])
        return str(v)

    def term(self, depth):
        r = self.r
        k = r.random()
        if depth > 3 or k < 0.35:
            return self.number()
        if k < 0.6:
            return self.name()
        if k < 0.7:
            return "(" + self.expr(depth + 1) + ")"
        if k < 0.85:
            return r.choice(["-", "~", "<", ">", "+", "#", "- ", "< "]) + self.term(depth + 1)
        if k < 0.9:
            return r.choice(["", "(", ")", "<", "1 <", "2 > 3", "'", '"A', ",", "@"])  # faults
        return self.name() + " " + self.pick(OPS) + " " + self.name()

    def expr(self, depth=0):
        r = self.r
        e = self.term(depth)
        for _ in range(r.choice([0, 0, 1, 1, 2, 3])):
            sep = r.choice(["", " ", "\t"])
            e += sep + self.pick(OPS) + sep + self.term(depth + 1)
        return e

    def exprs(self, n):
        return ", ".join(self.expr() for _ in range(n))

    def string(self):
        r = self.r
        d = r.choice(['"', "/", "'", "|"])
        body = "".join(r.choice(["a", "B", " ", "\\n", "\\t", "\\\\", "\\101", "\\1012", "\\q", "\\", "\xe9",
                                 ";", ",", "x" * r.randint(0, 30)]) for _ in range(r.randint(0, 8)))
        body = body.replace(d, "")
        end = d if r.random() > 0.05 else ""
        return d + body + end

    def operand(self):
        r = self.r
        k = r.randint(0, 11)
        if k == 0:
            return self.pick(REGS)
        if k == 1:
            return self.pick(PAIRS)
        if k == 2:
            return "(" + self.pick(PAIRS) + ")"
        if k == 3:
            return "(" + self.pick(REGS) + ")"
        if k == 4:
            return "#" + self.expr()
        if k == 5:
            return "(" + self.expr() + ")"
        if k == 6:
            return self.expr() + "(" + self.pick(["ix", "iy", "sp", "hl", "bc"]) + ")"
        if k == 7:
            return "(" + self.pick(["ix", "iy"]) + r.choice(["+", "-"]) + str(r.randint(0, 200)) + ")"
        if k == 8:
            return self.pick(CONDS)
        if k == 9:
            return str(r.randint(0, 7))
        return self.expr()

    def instruction(self):
        r = self.r
        kw = self.pick(KEYWORDS)
        if r.random() < 0.1:
            kw = kw.upper()
        n = r.choice([0, 1, 1, 2, 2, 2, 3])
        ops = ", ".join(self.operand() for _ in range(n))
        return "\t" + kw + (" " + ops if ops else "")

    def statement(self, includes):
        r = self.r
        k = r.randint(0, 40)
        if k < 12:
            return self.instruction()
        if k == 12:
            lab = "lab%d" % len(self.labels)
            self.labels.append(lab)
            return lab + r.choice([":", "::", " :"]) + r.choice(["", self.instruction(), " .db 1"])
        if k == 13:
            return "%d$:%s" % (r.choice([0, 1, 2, 255, 256, 1]), r.choice(["", "\tnop", " .dw 1$"]))
        if k == 14:
            n = "val%d" % r.randint(0, 9)
            self.names.append(n)
            return n + r.choice([" = ", " == ", "=", " =="]) + self.expr()
        if k == 15:
            return ". = . + " + self.expr() if r.random() < 0.7 else ". = " + self.expr()
        if k == 16:
            return "\t" + r.choice([".byte", ".db", ".word", ".dw"]) + " " + self.exprs(r.randint(1, 20))
        if k == 17:
            return "\t" + r.choice([".ascii", ".asciz", ".ascis", ".ASCII"]) + " " + self.string()
        if k == 18:
            nums = ", ".join(r.choice(["1", "0", "1.5", "3.25e2", "12345678901234567890", "1e400", "0.001",
                                       "x", "2 . 5", "7."]) for _ in range(r.randint(1, 4)))
            return "\t.df " + nums
        if k == 19:
            return "\t" + r.choice([".blkb", ".ds", ".blkw"]) + " " + self.expr()
        if k == 20:
            return "\t" + r.choice([".even", ".odd", ".page", ".PAGE"])
        if k == 21:
            return "\t.org " + self.expr()
        if k == 22:
            opts = ""
            if r.random() < 0.6:
                opts = " (" + ",".join(self.pick(AREAOPTS) for _ in range(r.randint(1, 3))) + ")"
            return "\t.area " + r.choice(["_CODE", "DATA", "Data", "abs1", "ovr", "pg", "A%d" % r.randint(0, 4)]) + opts
        if k == 23:
            return "\t.globl " + ", ".join(self.name() for _ in range(r.randint(1, 3)))
        if k == 24:
            return "\t.module " + r.choice(["mod", "m+x", "m1", ""])
        if k == 25:
            return "\t" + r.choice([".title", ".sbttl"]) + " " + r.choice(["A title", "sub ; comment", "", "t" * 90])
        if k == 26:
            return "\t.if " + self.expr()
        if k == 27:
            return "\t" + r.choice([".else", ".endif", ".endif", ".else"])
        if k == 28:
            return "\t.radix " + r.choice(["b", "O", "q", "@", "d", "H", "x", "", "z"])
        if k == 29 and includes:
            return '\t.include "%s"' % self.pick(includes)
        if k == 30:
            return "\t" + self.pick(SETS)
        if k == 31:
            return r.choice(["", "; a comment", "   ", "\t; x", "\r", "??", "1", "lab0:: nop ; c"])
        if k == 32:
            return self.instruction() + " ; " + self.instruction() + r.choice(["", "\r"])
        if k == 33:
            return r.choice(["\t.bogus 1", "\tfoo", "\tld a,", "\tjp (", "x = ", "\t.if", "\t.include",
                             '\t.include "nofile.asm"', "\t.area (", "\t.globl 1", "\t.dw ,"])
        if k == 34:
            return "\t.db " + self.exprs(r.randint(1, 3)) + " " + "y" * r.randint(100, 200)
        return self.instruction()

    def clean(self):
        """A statement without faults, so that whole runs succeed."""
        r = self.r
        k = r.randint(0, 9)
        lab = self.pick(self.labels)
        if k == 0:
            lab = "lab%d" % len(self.labels)
            self.labels.append(lab)
            return lab + r.choice([":", "::"])
        if k == 1:
            return "%d$:" % r.randint(0, 9)
        if k == 2:
            return "\t.db %d, 0x%X, <%s, >%s" % (r.randint(0, 255), r.randint(0, 255), lab, lab)
        if k == 3:
            return "\t.dw %s, %s + %d, 0b101 * 3" % (lab, lab, r.randint(0, 99))
        if k == 4:
            return '\t.ascii "text %d\\n"' % r.randint(0, 99)
        if k == 5:
            return "cval%d = %s - lab0 + %d" % (r.randint(0, 9), lab, r.randint(0, 99))
        if k == 6:
            return "\t.area " + r.choice(["_CODE", "DATA", "BSS (OVR)"])
        if k == 7:
            return "\t.blkb %d" % r.randint(0, 9)
        if k == 8:
            return "\t.globl gext%d\n\t.dw gext%d" % ((r.randint(0, 3),) * 2)
        return r.choice(["\tnop", "\tld a,#1", "\tld hl,#%s" % lab, "\tjp %s" % lab, "\tpush ix",
                         "\tld (ix+3),a", "\tex de,hl", "\tadd a,b", "\tret nz", "\tcall %s" % lab])

    def source(self, lines, includes, clean=False):
        out = ["lab0:"] if clean == "first" else []
        for _ in range(lines):
            s = self.clean() if clean else self.statement(includes)
            if self.r.random() < 0.03:
                # Bytes with bit 7 set that read as a blank, a tab, a NUL.
                s = s.replace(" ", "\xa0", 1).replace("\t", "\x89", 1).replace(",", "\x80", self.r.randint(0, 1))
            out.append(s)
        return "\n".join(out) + self.r.choice(["\n", "", "\n\n"])


def options(r, first):
    """A random option set and the arguments that go before the sources."""
    args = []
    letters = ""
    for c in "dqxgalpswzfF":
        if r.random() < 0.3:
            letters += c
    if r.random() < 0.8 and "l" not in letters:
        letters += "l"
    if r.random() < 0.8 and "o" not in letters:
        letters += "o"
    if r.random() < 0.5 and "s" not in letters:
        letters += "s"
    letters = "".join(r.sample(letters, len(letters)))
    if letters:
        args.append("-" + letters)
    # An explicit name after the last letter when it is l, o or s.
    # (else the first source would be taken as the name, now and then).
    if letters and letters[-1].lower() in "los" and r.random() < 0.95:
        args.append(r.choice(["out_", "sub/out_"]) + letters[-1].lower())
    if r.random() < 0.1:
        args.append("-ff")
    if r.random() < 0.01:
        args.append("-k")  # an unknown option
    return args


def main():
    seed = int(sys.argv[1])
    outdir = sys.argv[2]
    r = random.Random(seed)
    g = Gen(r)
    nfiles = r.choice([1] * 8 + [2, 2, 3, 6, 7])
    nincs = r.choice([0, 1, 2])
    includes = ["inc%d.asm" % i for i in range(nincs)]
    if nincs and r.random() < 0.3:
        includes.append("inc0")  # found with the default extension
    for i in range(nincs):
        with open("%s/inc%d.asm" % (outdir, i), "w", encoding="latin-1", newline="") as f:
            f.write(g.source(r.randint(1, 20), includes[:i] if r.random() < 0.8 else includes))
    if r.random() < 0.7:
        os.mkdir(outdir + "/sub")  # where some explicit output names point
    clean = r.random() < 0.25
    if clean:
        g.labels = ["lab0"]
    srcs = []
    for i in range(nfiles):
        name = r.choice(["p%d" % i, "p%d.asm" % i, "p%d.z80" % i])
        srcs.append(name)
        real = name if "." in name else name + ".asm"
        with open("%s/%s" % (outdir, real), "w", encoding="latin-1", newline="") as f:
            f.write(g.source(r.randint(1, 120), includes, clean and ("first" if i == 0 else True)))
    if r.random() < 0.03:
        srcs.append("missing")
    args = options(r, srcs[0])
    if r.random() < 0.02:
        args = args + srcs + ["-l"]  # an option after a source
    else:
        args = args + srcs
    if r.random() < 0.02:
        args = [a for a in args if a.startswith("-")]  # no source
    print("\n".join(args))


main()
