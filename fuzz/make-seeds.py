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
    cases["song%02d-vsync" % i] = nsf + bytes([2, 29, 0x2B, 1])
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
