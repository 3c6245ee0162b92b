; MSX cartridge: the ROM header and the start routine. It prints the
; greeting through the text module, plays a short tone through the sound
; module and counts its runs in RAM. The header sits at the fixed address
; where the machine looks for it.
	.title	Cartridge start
	.module	cart
	.globl	print, greeting, beep

	.area	HEADER (ABS)
	.org	0x4000
	.ascii	"AB"			; cartridge signature
	.dw	init			; start address
	.dw	0, 0, 0, 0, 0, 0

	.area	_CODE
init::	ld	sp,#0xF380
	ld	hl,#runs
	inc	(hl)
	ld	hl,#greeting
	call	print
	ld	a,(runs)
	ld	b,a
	call	beep
1$:	halt
	jr	1$

	.area	TEXT			; the texts follow the code in ROM

	.area	DATA			; RAM
runs::	.ds	1
