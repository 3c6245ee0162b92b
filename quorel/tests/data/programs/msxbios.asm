; MSX BIOS entry points and the macros that call them.
; Included by msxrom.asm.

CHGMOD	= 0x005F		; screen mode in a
CHPUT	= 0x00A2		; character in a to the screen
INITXT	= 0x006C
WRTVDP	= 0x0047		; c = register, b = value
GTTRIG	= 0x00D8		; a = trigger number, a = 0xFF when pressed
ENASLT	= 0x0024
RSLREG	= 0x0138
FORCLR	= 0xF3E9		; foreground, background and border colours
LINL40	= 0xF3AE

; Calls one BIOS routine by its name.
	.macro	bios	routine
	call	routine
	.endm

; Screen mode and colours; the colours are optional.
	.macro	screen	mode, fore, back, ?done
	ld	a,#mode
	bios	CHGMOD
	.if	fore
	ld	a,#fore
	ld	(FORCLR),a
	.endif
	.if	back
	ld	a,#back
	ld	(FORCLR+1),a
	.endif
done:
	.endm

; Writes value to VDP register reg.
	.macro	vdp	reg, value
	ld	bc,#value*256+reg
	bios	WRTVDP
	.endm

; Prints the text given to it: the string sits inline and is jumped over.
	.macro	message	text, ?msg, ?skip
	ld	hl,#msg
	call	prints
	jr	skip
msg:	.asciz	text
skip:
	.endm

; Waits for the trigger of port n, or returns at once when n is too big.
	.macro	trigger	n, ?wait
	.if	n-3
	.else
	.mexit
	.endif
wait:	ld	a,#n
	bios	GTTRIG
	or	a
	jr	z,wait
	.endm
