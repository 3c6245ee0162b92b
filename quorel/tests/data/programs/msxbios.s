; MSX BIOS entry points and the macros that call them.

CHGMOD	= 0x005F
CHPUT	= 0x00A2
INITXT	= 0x006C
WRTVDP	= 0x0047
GTTRIG	= 0x00D8
ENASLT	= 0x0024
RSLREG	= 0x0138
FORCLR	= 0xF3E9
LINL40	= 0xF3AE

	.macro	bios	routine
	call	\routine
	.endm

	.macro	screen	mode, fore=0, back=0
	ld	a,\mode
	bios	CHGMOD
	.if	\fore
	ld	a,\fore
	ld	(FORCLR),a
	.endif
	.if	\back
	ld	a,\back
	ld	(FORCLR+1),a
	.endif
done\@:
	.endm

	.macro	vdp	reg, value
	ld	bc,\value*256+\reg
	bios	WRTVDP
	.endm

	.macro	message	text
	ld	hl,msg\@
	call	prints
	jr	skip\@
msg\@:	.asciz	"\text"
skip\@:
	.endm

	.macro	trigger	n
	.if	\n-3
	.else
	.exitm
	.endif
wait\@:	ld	a,\n
	bios	GTTRIG
	or	a
	jr	z,wait\@
	.endm
