; A Game Boy cartridge: vectors, header, start-up and tile data.
	.include "gbhw.s"

	.org	0x0000
	.irp	v, 0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38
	.org	\v
	ret
	.endr
	.org	0x0040
	reti
	.org	0x0100
	nop
	jp	start
	.rept	48
	.db	0
	.endr
	.ascii	"QUOREL TEST"
	.rept	16-11
	.db	0
	.endr
	.db	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 ; licensee, type, sizes, region, version, checksums: the build fills them in
	.org	0x0150
start:	di
	ld	sp,0xFFFE
	vblank
	lcd	LCDC, 0x00
	copy	0x8000, tiles, tilesEnd-tiles
	copy	0x9800, map, 4
	lcd	BGP, 0xE4
	lcd	SCY, 0
	lcd	SCX, 0
	lcd	LCDC, 0x91
	ld	a,0x01
	ldh	(IE-0xFF00),a
	ei
loop:	halt
	vblank
	ld	a,(SCX)
	inc	a
	ld	(SCX),a
	cp	'z'
	jr	nz,loop
	swap	a
	ld	hl,0xC000
	ld	(hl+),a
	ld	(hl-),a
	jp	loop

tiles:	.irp	row, 0x00, 0x3C, 0x42, 0x81, 0x81, 0x42, 0x3C, 0x00
	.db	\row, \row
	.endr
	.irpc	row, 01234567
	.db	1<<\row, 0xFF-(1<<\row)
	.endr
tilesEnd:
map:	.db	0, 1, 0, 1
