#!/usr/bin/env python3
"""Writes example.dsk: a 720 KB MSX-DOS disk image (1440 sectors of 512
bytes, 2 sectors per cluster, 2 FAT copies of 3 sectors, 112 root entries)
holding a BASIC program, a short text, a tiny MSX-DOS program and a data file
that spans three clusters. A deleted entry sits between the live ones."""

import struct

SECTOR, CLUSTER = 512, 1024
TOTAL, FATS, FAT_SECTORS, ROOT_ENTRIES = 1440, 2, 3, 112
ROOT_START = (1 + FATS * FAT_SECTORS) * SECTOR
DATA_START = ROOT_START + ROOT_ENTRIES * 32

autoexec = b'10 PRINT "HELLO FROM THE KIT"\r\n20 END\r\n\x1a'
readme = b"This disk was made by make-disk.py for the diskpull example.\r\n"
# MSX-DOS program at 0x0100: print the "$"-terminated text through BDOS 9.
hello = bytes([0x11, 0x09, 0x01, 0x0E, 0x09, 0xCD, 0x05, 0x00, 0xC9]) + b"Hello, MSX!\r\n$"
data = bytes((i * 7 + i // 256) & 0xFF for i in range(2500))

def dos_time(h, m, s):
    return h << 11 | m << 5 | s // 2

def dos_date(y, mo, d):
    return (y - 1980) << 9 | mo << 5 | d

# name, extension, contents, (time, date); None contents = deleted entry
files = [
    (b"AUTOEXEC", b"BAS", autoexec, (dos_time(9, 30, 0), dos_date(1988, 4, 1))),
    (b"\xe5LDFILE ", b"TXT", b"gone", (dos_time(9, 31, 0), dos_date(1988, 4, 1))),
    (b"README  ", b"TXT", readme, (dos_time(13, 25, 58), dos_date(2001, 1, 1))),
    (b"HELLO   ", b"COM", hello, (dos_time(18, 0, 2), dos_date(1990, 7, 15))),
    (b"DATA    ", b"BIN", data, (dos_time(23, 59, 58), dos_date(1999, 12, 31))),
]

image = bytearray(TOTAL * SECTOR)
boot = struct.pack("<3s8sHBHBHHBHHH", b"\xeb\xfe\x90", b"KITDISK ", SECTOR, 2, 1, FATS,
                   ROOT_ENTRIES, TOTAL, 0xF9, FAT_SECTORS, 9, 2)
image[0:len(boot)] = boot

fat = [0xFF9, 0xFFF]
root = bytearray()
for name, ext, contents, (time, date) in files:
    first = len(fat)
    clusters = max(1, -(-len(contents) // CLUSTER))
    for i in range(clusters):
        cluster = first + i
        fat.append(cluster + 1 if i + 1 < clusters else 0xFFF)
        part = contents[i * CLUSTER:(i + 1) * CLUSTER]
        at = DATA_START + (cluster - 2) * CLUSTER
        image[at:at + len(part)] = part
    if name[0] == 0xE5:  # a deleted file frees its clusters
        for i in range(clusters):
            fat[first + i] = 0
    root += name + ext + struct.pack("<B10sHHHI", 0x20, bytes(10), time, date, first, len(contents))

packed = bytearray(FAT_SECTORS * SECTOR)
for n, value in enumerate(fat):
    o = n * 3 // 2
    if n % 2 == 0:
        packed[o] = value & 0xFF
        packed[o + 1] = (packed[o + 1] & 0xF0) | (value >> 8)
    else:
        packed[o] = (packed[o] & 0x0F) | ((value << 4) & 0xF0)
        packed[o + 1] = value >> 4
for copy in range(FATS):
    at = SECTOR + copy * FAT_SECTORS * SECTOR
    image[at:at + len(packed)] = packed
image[ROOT_START:ROOT_START + len(root)] = root

with open("example.dsk", "wb") as out:
    out.write(image)
