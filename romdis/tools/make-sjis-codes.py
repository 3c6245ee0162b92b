#!/usr/bin/env python3
"""Writes romdis/sjis_codes.h: the code page 932 code of every non-ASCII
character in romdis's sources, each converted by iconv. Run it again after
adding a Japanese text that uses a new character."""
import pathlib
import subprocess

here = pathlib.Path(__file__).resolve().parent.parent
table = here / "sjis_codes.h"
chars = set()
for source in sorted(here.glob("*.[ch]*")):
    if source != table:
        chars.update(c for c in source.read_text(encoding="utf-8") if ord(c) > 0x7F)

rows = []
for c in sorted(chars):
    code = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=c.encode("utf-8"),
                          capture_output=True, check=True).stdout
    rows.append(f"    {{0x{ord(c):04X}, 0x{int.from_bytes(code, 'big'):0{2 * len(code)}X}}},  // {c}")

table.write_text(
    "// Made by tools/make-sjis-codes.py: the code page 932 code of each\n"
    "// non-ASCII character that romdis's texts use.\n"
    "#pragma once\n\n"
    "struct SjisCode {\n    char32_t unicode;\n    unsigned sjis;\n};\n\n"
    "inline constexpr SjisCode sjisCodes[] = {\n" + "\n".join(rows) + "\n};\n",
    encoding="utf-8")
