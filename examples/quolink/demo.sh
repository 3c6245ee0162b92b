# quolink: a three-module MSX cartridge (cart.asm, text.asm, sound.asm)
# assembled with quorel and linked with the ROM at 0x4000 and the RAM at
# 0xC000 (the code placed at 0x4010, after the header) into a binary, a map and a symbol file; the map and the symbol file
# are shown, then the cartridge header in hexadecimal and the code listed
# with zlister.
for prog in cart text sound; do
  cp "$KIT_EXAMPLES/quolink/$prog.asm" .
  quorel -o "$prog.o" "$prog" >/dev/null
done
quolink -a _CODE=4010 -a DATA=C000 -b hello.rom -m hello.map -y hello.sym cart text sound
echo "----- hello.map"
cat hello.map
echo "----- hello.sym"
cat hello.sym
echo "----- hello.rom ($(wc -c < hello.rom) bytes)"
od -A x -t x1 -N 16 hello.rom
echo
zlister -s 4010 -o 10 -l 3D hello.rom
