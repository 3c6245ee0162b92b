; A 16 KB MSX cartridge: header, start-up, text output and tables.
	.title	MSX cartridge
	.module	msxrom
	.include "msxbios"

	.area	_ROM (ABS)
	.org	0x4000

	.ascii	"AB"			; cartridge signature
	.dw	start			; INIT
	.dw	0, 0, 0			; STATEMENT, DEVICE, TEXT
	.rept	6
	.db	0
	.endm

start:	di
	ld	sp,#0xF380
	ei
	screen	1, 15, 4
	screen	0, 0, 0
	ld	a,#40
	ld	(LINL40),a
	bios	INITXT
	.irp	rv, ^/0, 0x00/, ^/1, 0xE0/, ^/7, 0xF4/
	vdp	rv
	.endm
	message	^/"Hello, MSX"/
	message	"Ready"
	ld	a,#'2'			; the digit, with its closing quote
	bios	CHPUT
	cp	#'2'
	jr	nz,1$
	ld	a,#'A'+1
	bios	CHPUT
1$:	trigger	0
	trigger	4
	ld	hl,#digits
	ld	b,#10
2$:	ld	a,(hl)
	inc	hl
	bios	CHPUT
	djnz	2$
	ld	ix,#sprite
	ld	a,0(ix)
	add	a,3(ix)
	ld	5(ix),a
	ret

; Prints the NUL-ended text at hl.
prints:	ld	a,(hl)
	or	a
	ret	z
	inc	hl
	bios	CHPUT
	jr	prints

; Tables. A line longer than 127 characters used to be cut; its tail here reads as an instruction once cut off, so the listing must show it whole ; nop
digits:	.irpc	d, 0123456789
	.db	'd'
	.endm
squares: .db 0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 169, 196, 225, 0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 169, 196, 225
sprite:	.db	0x10, 0x20, 0x30, 0x40, 0x50, 0x60
	n = 0
	.rept	8
	.dw	n*n, start+n
	n = n+1
	.endm
	.ds	16
	.db	0xC9
