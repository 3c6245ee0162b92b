#!/usr/bin/env python3
"""Writes example.sta: a saved MSX state whose memory holds a tiny Z80 play
routine that sounds one steady note on the PSG's channel A.

The state keeps its four 16 KB memory pages from offset 75; the converter puts
the last of them at address 0x0000, so the routine at 0x0038 goes there."""

PAGE = 16384

# Each pair selects a PSG register through port 0xA0 and writes it through 0xA1.
psg_writes = [(7, 0x3E), (8, 0x0F), (0, 0xFE), (1, 0x00)]
routine = bytearray()
for register, value in psg_writes:
    routine += bytes([0x3E, register, 0xD3, 0xA0, 0x3E, value, 0xD3, 0xA1])  # ld a,n / out (n),a
routine.append(0xC9)  # ret

pages = [bytearray(PAGE) for _ in range(4)]
pages[3][0x38:0x38 + len(routine)] = routine
state = b"MSXSTATE" + bytes(75 - 8) + b"".join(pages)

with open("example.sta", "wb") as f:
    f.write(state)
