; A 16 KB MSX cartridge: header, start-up, text output and tables.
	.include "msxbios.s"

	.org	0x4000

	.ascii	"AB"
	.dw	start
	.dw	0, 0, 0
	.rept	6
	.db	0
	.endr

start:	di
	ld	sp,0xF380
	ei
	screen	1, 15, 4
	screen	0, 0, 0
	ld	a,40
	ld	(LINL40),a
	bios	INITXT
	vdp	0, 0x00
	vdp	1, 0xE0
	vdp	7, 0xF4
	message	"Hello, MSX"
	message	"Ready"
	ld	a,'2'
	bios	CHPUT
	cp	'2'
	jr	nz,l1
	ld	a,'A'+1
	bios	CHPUT
l1:	trigger	0
	trigger	4
	ld	hl,digits
	ld	b,10
l2:	ld	a,(hl)
	inc	hl
	bios	CHPUT
	djnz	l2
	ld	ix,sprite
	ld	a,(ix+0)
	add	a,(ix+3)
	ld	(ix+5),a
	ret

prints:	ld	a,(hl)
	or	a
	ret	z
	inc	hl
	bios	CHPUT
	jr	prints

; Tables. A line longer than 127 characters used to be cut; its tail here reads as an instruction once cut off, so the listing must show it whole ; nop
digits:	.irpc	d, 0123456789
	.db	'0'+\d
	.endr
squares: .db 0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 169, 196, 225, 0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 169, 196, 225
sprite:	.db	0x10, 0x20, 0x30, 0x40, 0x50, 0x60
	n = 0
	.rept	8
	.dw	n*n, start+n
	n = n+1
	.endr
	.ds	16
	.db	0xC9
