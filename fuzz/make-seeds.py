#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target: the kit's examples and test
songs in each target's input layout (see the comment at the top of each
<target>_fuzz.cpp), and small hand-made hostile cases.

    make-seeds.py SOURCE_DIR BUILD_DIR OUT_DIR

OUT_DIR/<target>/ receives the seeds; BUILD_DIR holds the test songs built
by ca65 (targets wavora_test_songs and wavora_chip_songs)."""

import glob
import os
import struct
import sys

source, build, out = sys.argv[1:4]


def read(path):
    with open(os.path.join(source, path), "rb") as f:
        return f.read()


def write(target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def seeds(target, cases):
    for name, data in cases.items():
        write(target, name, data)


# romdis: a line of option words, then the image.
famicom = read("examples/romdis/famicom.bin")
pcengine = read("examples/romdis/pcengine.bin")
seeds("romdis", {
    "pcengine": b"\n" + pcengine,
    "famicom-mappers-notes": b"-m4 -m1 -t\n" + famicom[-4096:],
    "famicom-stretch": b"-m -s8000 -l400 -o3C00 -t\n" + famicom,
    "output-file": b"listing.txt -s0\n" + pcengine[:512],
    # Hostile: the stretch wraps, starts below zero or reaches past the image.
    "wrapping-stretch": b"-s-10 -lFFFFFFFF -o7FFFFFFF\n" + bytes(range(256)),
    "last-byte-jsr": b"-sFFFF\n\x20",
    "nine-mappers": b"-m1 -m2 -m3 -m4 -m5 -m6 -m7 -m8 -m9 -mFFFFFFFF\n" + bytes([0x8D, 0x00, 0x80] * 8),
    "note-table-at-end": b"-m -t -sFFE0\n" + b"\x60" + bytes([0xF1, 0x07, 0x80, 0x07] * 8),
    "undefined-options": b"-x -0x -s0x -l+ -o-\n\xEA",
    "empty": b"",
})

# zlister: a line of option words, then the image (listed last).
example = read("examples/zlister/example.bin")
seeds("zlister", {
    "example": b"-s 8000\n" + example,
    "twice": b"code -o 10 -l 20 -s FFF0\n" + example,
    "prefixes": b"\n" + bytes([0xDD, 0xCB, 0x05, 0x46, 0xFD, 0xCB, 0xFF, 0xFE, 0xED, 0xB0, 0xDD, 0xDD, 0xFD, 0xED, 0xFF]),
    "wrapping": b"-sFFFF -oFFFFFFFF -l\n" + bytes(range(256)),
    "last-option-alone": b"-s\n\x00",
    "empty": b"",
})

# statekss: the state file.
state = read("examples/statekss/example.sta")
seeds("statekss", {
    "example": state,
    "short": state[:75 + 65535],
    "tag-only": b"MSXSTATE",
    "wrong-tag": b"MSXSTATF" + state[8:],
})

# bincut: a line of words, then the bytes of "data".
kss = read("examples/bincut/example.kss")
seeds("bincut", {
    "slices": b"-s 10 -l 20 data -o part -s0 -l0 data\n" + kss[:1024],
    "to-itself": b"-o data data -s 1 -o empty data\n" + bytes(range(64)),
    "past-the-end": b"-s FFFFFFFF -l FFFFFFFF data missing empty -o\n\x01\x02\x03",
    "chained": b"-o a data -o b -s 2 a -o c -l 1 b c\n" + b"abcdef",
    "signs": b"-s-1 -l+10 -s0x10 data\n" + bytes(40),
})

# The sound library: the NSF image, then song, rate step, flags and sync.
nsfs = [read("examples/nsfwave/song.nsf"), read("examples/wavora-chips/lights_vrc6.nsf")]
for path in sorted(glob.glob(os.path.join(build, "wavora/tests/nsf/*.nsf"))):
    with open(path, "rb") as f:
        nsfs.append(f.read())
cases = {}
for i, nsf in enumerate(nsfs):
    cases["song%02d" % i] = nsf + bytes([1, 32, 0x07, 0])
    cases["song%02d-vsync" % i] = nsf + bytes([2, 29, 0x2A, 1])
# Hostile: a header alone, banks beyond the image, every expansion chip,
# play routines that never return or jam, a load address below $6000.
def header(load, init, play, banks=bytes(8), expansion=0, songs=1, period=16666):
    return (b"NESM\x1a\x01" + bytes([songs, 1]) + struct.pack("<HHH", load, init, play) +
            bytes(32 * 3) + struct.pack("<H", period) + banks + struct.pack("<H", 0) +
            bytes([0, expansion]) + bytes(4))
loop = bytes([0x4C, 0x00, 0x80])  # jmp $8000
cases["header-only"] = header(0x8000, 0x8000, 0x8000) + bytes([1, 32, 5, 0])
cases["endless-init"] = header(0x8000, 0x8000, 0x8000) + loop + bytes([1, 32, 5, 0])
cases["jam"] = header(0x8000, 0x8000, 0x8000) + b"\x02" + bytes([1, 32, 5, 0])
cases["banks-past-end"] = header(0x8000, 0x8000, 0x8003, banks=bytes([0, 1, 2, 255, 7, 8, 9, 10])) + loop + bytes([1, 32, 4, 0])
cases["all-chips"] = header(0x8000, 0x8000, 0x8000, expansion=0x3F, songs=255) + loop + bytes([255, 1, 7, 255])
cases["low-load"] = header(0x5000, 0x5000, 0x5000) + loop + bytes([1, 32, 5, 0])
cases["zero-period"] = header(0x8000, 0x8003, 0x8003, period=0) + loop + b"\x60" + bytes([0, 255, 0x0F, 2])
seeds("wavora", cases)

# diskpull: a line of words (-r, -d out, patterns), then the image.
def disk(files, fats=1, fat_sectors=1, root_entries=16, total=40, per_cluster=2, fat=None):
    """A small MSX-DOS image; files are (name11, attribute, first, size, bytes)."""
    root_start = (1 + fats * fat_sectors) * 512
    data_start = root_start + root_entries * 32
    image = bytearray(data_start + 4 * 1024)
    image[0:0x18] = struct.pack("<3s8sHBHBHHBH", b"\xeb\xfe\x90", b"KITFUZZ ", 512, per_cluster, 1, fats,
                                root_entries, total, 0xF9, fat_sectors)
    entries = fat or [0xFF9, 0xFFF, 0xFFF, 4, 0xFFF, 2]
    packed = bytearray(max(fat_sectors, 1) * 512)
    for n, value in enumerate(entries):
        o = n * 3 // 2
        if n % 2 == 0:
            packed[o], packed[o + 1] = value & 0xFF, (packed[o + 1] & 0xF0) | (value >> 8)
        else:
            packed[o], packed[o + 1] = (packed[o] & 0x0F) | ((value << 4) & 0xF0), value >> 4
    for copy in range(fats):
        at = 512 + copy * fat_sectors * 512
        image[at:at + fat_sectors * 512] = packed[:fat_sectors * 512]
    for i, (name, attribute, first, size, content) in enumerate(files):
        at = root_start + 32 * i
        image[at:at + 32] = name + struct.pack("<B10sHHHI", attribute, bytes(10), 0x4A00, 0x1081, first, size)
        if content:
            start = data_start + (first - 2) * 1024
            image[start:start + len(content)] = content
    return bytes(image)

example_disk = read("examples/diskpull/example.dsk")
plain = [(b"HELLO   COM", 0x20, 2, 5, b"hello"), (b"TWO     BIN", 0x20, 3, 1500, bytes(range(256)) * 6),
         (b"\xe5GONE   TXT", 0x20, 5, 3, b"bye")]
seeds("diskpull", {
    "example": b"\n" + example_disk[:7168 + 8 * 1024],
    "patterns": b"*.bas read?e.* data\n" + example_disk[:7168 + 8 * 1024],
    "into-folder": b"-r -d out *.*\n" + disk(plain),
    # Hostile: a chain in a circle, a chain past the highest cluster, a size
    # far beyond the image, names that are paths or devices, a directory
    # entry and a label, two entries with one host name, no root at all.
    "circle": b"\n" + disk([(b"LOOP    BIN", 0x20, 2, 100000, b"x")], fat=[0xFF9, 0xFFF, 3, 2]),
    "past-highest": b"\n" + disk([(b"FAR     BIN", 0x20, 0xFF0, 5000, None)], total=12),
    "odd-names": b"\n" + disk([(b"..      ..."[:11], 0x20, 2, 4, b"dots"), (b"/ETC/PASSWD", 0x20, 2, 4, b"root"),
                               (b"A\\B     C:D", 0x20, 2, 4, b"back"), (b"\x05\x7f\xff     \x01\x02\x03", 0x20, 2, 4, b"ctl")]),
    "dir-and-label": b"-r\n" + disk([(b"SUB        ", 0x10, 2, 0, b"SUBFILE TXT" + bytes(21)),
                                     (b"LABEL      ", 0x08, 0, 0, None), (b"SELF       ", 0x10, 3, 0, None)]),
    "same-host-name": b"\n" + disk([(b"SAME    TXT", 0x20, 2, 5, b"first"), (b"same    txt", 0x20, 3, 6, b"second")]),
    "no-root": b"\n" + disk([], root_entries=0, fats=0, fat_sectors=0),
    "big-cluster": b"\n" + disk(plain, per_cluster=64, total=0),
    "not-an-image": b"\n" + bytes(600),
    "dash-d-last": b"-d\n" + disk(plain),
})

# quorel: a line of option words (and source names, else "a"), then up to six
# sources a.asm to f.asm, separated by the byte 0x01. A name right after a
# group that ends in l, o or s names that output, so the groups end in
# another letter where the source's name follows.
def sources(*texts):
    return b"\x01".join(texts)

examples = {name: read("examples/quorel/%s.asm" % name) for name in ("z80", "hd64180", "r800", "gameboy")}
cases = {
    "z80": b"-los -x\n" + examples["z80"],
    "hd64180-octal": b"-lo -q -ff\n" + examples["hd64180"],
    "r800-decimal": b"-l -d -w -z\n" + examples["r800"],
    "gameboy-globals": b"-los -a -g -p\n" + examples["gameboy"],
    "all-four": b"-lo all a b c d\n" + sources(examples["z80"], examples["hd64180"], examples["r800"],
                                            examples["gameboy"]),
    "includes": b"-lx\n" + sources(b'\t.include "b"\n\tld a,#X\n', b'X = 5\n\t.include "c.asm"\n', b'\t.db X, X+1\n'),
}
# Hostile: an include that includes itself, .if eleven deep, a line far over
# 127 characters, a division by zero, undefined names, bit 7 set, carriage
# returns, an unterminated string, floating numbers out of range, areas
# and .org against them, local labels without a scope, six files named, a
# macro that calls itself and a repeat block past any budget.
cases["self-include"] = b"-lx\n" + b'\t.include "a"\n'
cases["deep-if"] = b"-lx\n" + b"\t.if 1\n" * 11 + b"\tnop\n" + b"\t.endif\n" * 12 + b"\t.else\n"
cases["long-line"] = b"-lx\n" + b"\t.db " + b"1," * 200 + b"1\n"
cases["expressions"] = b"-lo -g\n" + (b"\t.dw 1/0, 1%0, -32768/-1, <undef, >(1<<16), ~0^0x10000\n"
                                      b"\t.radix 16\n\t.dw 0ffh, $$ff, 0b101, 0o777, 'a, \"bc\n\t.radix 7\n\t.dw 66\n")
cases["bit7-cr"] = b"-lx\n" + bytes([0xC9, 0xA0, 0x0D, 0x0A, 0x09, 0xEC, 0xE4, 0x20, 0xE1, 0x0D, 0x0D, 0x0A])
cases["strings"] = b"-lox\n" + b'\t.ascii "abc\\n\\777\\\n\t.asciz /x/\n\t.ascis "\n\t.ascii\n'
cases["floats"] = b"-lox\n" + b"\t.df 1e999, -1e-999, 0.5, 3.40282e38, 1.17549e-38, 1e, .e5, 99999999999999999999\n"
cases["areas"] = b"-losx\n" + (b"\t.area A (ABS,OVR)\n\t.org 0x100\n\t.org 0x80\n\t.area B (REL,CON,PAG)\n"
                             b"\t.org 5\n\t.area A (REL)\n\t.blkb 0xffff\n\t.blkw 0x8000\n1$: 1$: jr 1$\n")
cases["six-files"] = b"-lox a b c d e f\n" + sources(*[b"L%d:: nop\n\tjp L%d\n" % (i, (i + 1) % 6) for i in range(6)])
cases["cpus"] = b"-lox\n" + (b"\t.hd64\n\tmlt bc\n\tin0 a,(0x10)\n\t.r800\n\tmulub a,b\n\tmuluw hl,sp\n"
                           b"\t.dmg\n\tld (hl+),a\n\tldh (0x10),a\n\tstop\n\t.z80\n\tsll (ix+127)\n\tout (c),0\n")
cases["options-after-source"] = b"a -l\n" + b"\tnop\n"
cases["macros"] = b"-lx\n" + (b"\t.macro put x, ?l\nl:\t.db x\n\t.endm\n\tput 1\n\tput ^/2, 3/\n"
                             b"\t.irp r, b, c\n\tld r,#1\n\t.endm\n\t.irpc c, xyz\n\t.db 'c\n\t.endm\n"
                             b"\t.nomlist\n\t.rept 3\n\t.rept 2\n\tnop\n\t.mexit\n\t.endm\n\t.endm\n\t.mlist\n"
                             b"\t.macro self\n\tself\n\t.endm\n\tself\n\t.rept 100000\n\tnop\n\t.endm\n")
seeds("quorel", cases)

# quolink: a line of option words (and object names, else every object),
# then up to six objects a.o to f.o separated by the byte 0x01. The
# example's modules are assembled by the build's quorel.
import subprocess
import tempfile
with tempfile.TemporaryDirectory() as work:
    objects = {}
    for module in ("cart", "text", "sound"):
        with open(os.path.join(work, module + ".asm"), "wb") as f:
            f.write(read("examples/quolink/%s.asm" % module))
        subprocess.run([os.path.abspath(os.path.join(build, "bin", "quorel")), "-o", module + ".o", module], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        with open(os.path.join(work, module + ".o"), "rb") as f:
            objects[module] = f.read()
linked = b"\x01".join(objects[m] for m in ("cart", "text", "sound"))
def module(*lines):
    return b"".join(line + b"\n" for line in lines)
seeds("quolink", {
    "cartridge": b"-a _CODE=4010 -a DATA=C000 -b rom -m map -y sym\n" + linked,
    "hex": b"\n" + linked,
    "one-module": b"-a 0 -f 00 -b rom a\n" + objects["text"],
    # Hostile: relocations past the text, an area far too large, symbols
    # defined twice or never, areas that overlap at the top of memory,
    # records out of order, numbers without digits.
    "bad-relocation": b"\n" + module(b"XL", b"H 1 areas 0 global symbols", b"A _CODE size 2 flags 0",
                                     b"T 00 00 01", b"R 00 00 00 00 09 07 00 00"),
    "huge-area": b"-a _CODE=FFFF -b rom\n" + module(b"XL", b"H 1 areas 1 global symbols",
                                                      b"A _CODE size FFFF flags 0", b"S top Def FFFF"),
    "twice-defined": b"\n" + b"\x01".join([module(b"XL", b"H 1 areas 1 global symbols", b"A _CODE size 1 flags 0",
                                                 b"S x Def0000", b"T 00 00 00", b"R 00 00 00 00")] * 2),
    "undefined": b"-g y=10\n" + module(b"XL", b"H 1 areas 1 global symbols", b"A _CODE size 2 flags 0",
                                        b"S x Ref0000", b"T 00 00 00 00", b"R 00 00 00 00 02 02 00 00"),
    "out-of-order": b"\n" + module(b"T 00 00 01", b"A _CODE size 1 flags 8", b"H 9 areas 9 global symbols", b"XQ"),
    "no-digits": b"-a _CODE= -g = -f\n" + module(b"XL", b"H areas global symbols", b"A size flags", b"T", b"R"),
})
