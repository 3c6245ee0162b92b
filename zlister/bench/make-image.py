#!/usr/bin/env python3
"""Writes a 64 KB image of mixed Z80 code: instructions of every opcode page,
drawn by a fixed pseudo-random sequence with their operand bytes, so that the
image decodes instruction by instruction as real code does.
   make-image.py OUTPUT"""
import random
import sys

rng = random.Random(1983)

# Unprefixed opcodes by the number of operand bytes that follow them.
PLAIN_TWO = [0x01, 0x11, 0x21, 0x31, 0x22, 0x2A, 0x32, 0x3A, 0xC3, 0xCD] + \
            [0xC2 + 8 * c for c in range(8)] + [0xC4 + 8 * c for c in range(8)]
PLAIN_ONE = [0x06 + 8 * r for r in range(8)] + [0x10 + 8 * c for c in range(6)] + \
            [0xC6 + 8 * a for a in range(8)] + [0xD3, 0xDB]
PLAIN_NONE = [op for op in range(256)
              if op not in PLAIN_TWO + PLAIN_ONE + [0xCB, 0xDD, 0xED, 0xFD]]
ED_NONE = [op for op in range(0x40, 0x80) if op & 7 != 3] + \
          [0xA0 + b for b in range(4)] + [0xA8 + b for b in range(4)] + \
          [0xB0 + b for b in range(4)] + [0xB8 + b for b in range(4)]
ED_TWO = [0x43 + 8 * p for p in range(8)]
# Index instructions: (opcode, operand bytes after it, displacement included).
INDEX = [(0x21, 2), (0x22, 2), (0x2A, 2), (0x36, 2), (0x23, 0), (0x2B, 0), (0x09, 0),
         (0x19, 0), (0x29, 0), (0x39, 0), (0xE1, 0), (0xE5, 0), (0xE9, 0), (0xF9, 0),
         (0xE3, 0), (0x34, 1), (0x35, 1), (0x24, 0), (0x25, 0), (0x2C, 0), (0x2D, 0),
         (0x26, 1), (0x2E, 1)] + \
        [(0x46 + 8 * r, 1) for r in range(8) if r != 6] + \
        [(0x70 + r, 1) for r in range(8) if r != 6] + \
        [(0x86 + 8 * a, 1) for a in range(8)] + \
        [(0x84 + 8 * a, 0) for a in range(8)] + [(0x85 + 8 * a, 0) for a in range(8)]


def instruction():
    """One instruction's bytes; most code is unprefixed, as in real programs."""
    def n(count):
        return [rng.randrange(256) for _ in range(count)]
    kind = rng.random()
    if kind < 0.45:
        return [rng.choice(PLAIN_NONE)]
    if kind < 0.60:
        return [rng.choice(PLAIN_ONE)] + n(1)
    if kind < 0.72:
        return [rng.choice(PLAIN_TWO)] + n(2)
    if kind < 0.80:
        return [0xCB, rng.randrange(256)]
    if kind < 0.86:
        if rng.random() < 0.3:
            return [0xED, rng.choice(ED_TWO)] + n(2)
        return [0xED, rng.choice(ED_NONE)]
    prefix = rng.choice([0xDD, 0xFD])
    if kind < 0.95:
        op, extra = rng.choice(INDEX)
        return [prefix, op] + n(extra)
    return [prefix, 0xCB] + n(1) + [rng.randrange(256)]


image = []
while len(image) < 65536:
    image += instruction()
with open(sys.argv[1], "wb") as out:
    out.write(bytes(image[:65536]))
