; Game Boy hardware registers and the macros of the start-up code.

LCDC	= 0xFF40
STAT	= 0xFF41
SCY	= 0xFF42
SCX	= 0xFF43
LY	= 0xFF44
BGP	= 0xFF47
IE	= 0xFFFF

	.macro	vblank
wait\@:	ldh	a,(LY-0xFF00)
	cp	144
	jr	nz,wait\@
	.endm

	.macro	copy	dst, src, len
	ld	hl,\src
	ld	de,\dst
	ld	bc,\len
loop\@:	ld	a,(hl+)
	ld	(de),a
	inc	de
	dec	bc
	ld	a,b
	or	c
	jr	nz,loop\@
	.endm

	.macro	lcd	reg, value
	ld	a,\value
	ldh	(\reg-0xFF00),a
	.endm
