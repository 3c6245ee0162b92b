# quorel: a sample program for each instruction set (Z80, HD64180, R800,
# Game Boy), assembled with the main-job command into a listing, an object
# file and a symbol table; the listing and the object file are shown.
for prog in z80 hd64180 r800 gameboy; do
  cp "$KIT_EXAMPLES/quorel/$prog.asm" .
  quorel -los -x "$prog"
  echo "----- $prog.lst"
  cat "$prog.lst"
  echo "----- $prog.o"
  cat "$prog.o"
done
