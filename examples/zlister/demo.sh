# zlister: the example MSX routine (example.asm, assembled to load at 0x8000)
# listed whole; the code ends at 0x805A, the note table and the greeting
# follow as data. Then its wait routine alone, taken from file offset 0x50.
zlister -s 8000 "$KIT_EXAMPLES/zlister/example.bin"
echo
zlister -s 8050 -o 50 -l b "$KIT_EXAMPLES/zlister/example.bin"
