; Game Boy hardware registers and the macros of the start-up code.

LCDC	= 0xFF40
STAT	= 0xFF41
SCY	= 0xFF42
SCX	= 0xFF43
LY	= 0xFF44
BGP	= 0xFF47
IE	= 0xFFFF

; Waits for line 144, the start of the vertical blank.
	.macro	vblank	?wait
wait:	ldh	a,(LY-0xFF00)
	cp	#144
	jr	nz,wait
	.endm

; Copies len bytes from src to dst; len may not be 0.
	.macro	copy	dst, src, len, ?loop
	ld	hl,#src
	ld	de,#dst
	ld	bc,#len
loop:	ld	a,(hl+)
	ld	(de),a
	inc	de
	dec	bc
	ld	a,b
	or	c
	jr	nz,loop
	.endm

; Sets one register of the LCD through ldh.
	.macro	lcd	reg, value
	ld	a,#value
	ldh	(reg-0xFF00),a
	.endm
