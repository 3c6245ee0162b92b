; Sound: a tone on channel A of the PSG, b times as long as one beat.
	.module	sound
	.globl	init
PSGADR	=	0xA0			; PSG register select port
PSGDAT	=	0xA1			; PSG data port

	.area	_CODE
beep::	ld	hl,#tone
	ld	c,#0			; PSG register number
1$:	ld	a,c
	out	(PSGADR),a
	ld	a,(hl)
	out	(PSGDAT),a
	inc	hl
	inc	c
	ld	a,c
	cp	#NTONE
	jr	nz,1$
2$:	ld	de,#0x2000		; one beat
3$:	dec	de
	ld	a,d
	or	e
	jr	nz,3$
	djnz	2$
	ret

	.area	TEXT
; Registers 0-7: the tone period of channel A, then only tone A enabled.
tone:	.db	0xFE, 0x00, 0, 0, 0, 0, 0, 0xBE
NTONE	=	. - tone
