# quorel: a sample program for each instruction set (Z80, HD64180, R800,
# Game Boy), assembled with its listing and object file; both are shown.
for prog in z80 hd64180 r800 gameboy; do
  cp "$KIT_EXAMPLES/quorel/$prog.asm" .
  quorel -lox "$prog"
  echo "----- $prog.lst"
  cat "$prog.lst"
  echo "----- $prog.o"
  cat "$prog.o"
done
