; Game Boy sample: waits for the vertical blank, copies tile data into
; video memory with the post-increment loads, and swaps nibbles of a
; counter kept in high memory.
	.title	Game Boy sample program
	.module	dmgdemo
	.dmg

LY	=	0x44			; current line, 0xFF44
LCDC	=	0x40			; display control, 0xFF40
VRAM	=	0x8000
HCOUNT	=	0x80			; byte kept at 0xFF80

	.area	_CODE

start::	di
	ld	sp,#0xFFFE
	call	vblank
	xor	a
	ldh	(LCDC),a		; display off while copying
	ld	hl,#VRAM
	ld	de,#tiles
	ld	b,#NTILE
1$:	ld	a,(de)
	ld	(hl+),a
	inc	de
	dec	b
	jr	nz,1$
	ld	a,#0x91
	ldh	(LCDC),a		; display on
	ld	hl,#counter
	ld	a,(hli)
	swap	a
	ldh	(HCOUNT),a
	lda	hl,2(sp)		; hl = sp + 2
	ldhl	sp,#-2
	ei
2$:	halt
	nop
	jr	2$

; Stops the processor and the display until a button is pressed.
sleep:	stop
	ret

; Returns at the first line of the vertical blank.
vblank:	ldh	a,(LY)
	cp	#144
	jr	nz,vblank
	ret

tiles:	.byte	0x3C,0x3C, 0x42,0x42, 0x81,0x81, 0x81,0x81
	.byte	0x81,0x81, 0x81,0x81, 0x42,0x42, 0x3C,0x3C
NTILE	=	. - tiles
counter:
	.byte	0x12
