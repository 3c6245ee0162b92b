# bincut: cuts the play routine (33 bytes from 0x48, that is 0x38 behind the
# 16-byte KSS header) out of the shipped KSS example, once to a file and once
# to standard output.
bincut -s 48 -l 21 -o routine.bin "$KIT_EXAMPLES/bincut/example.kss"
od -An -tx1 routine.bin
bincut -s 0 -l 4 "$KIT_EXAMPLES/bincut/example.kss"; echo
