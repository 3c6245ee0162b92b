; HD64180 sample: sends a text through the first serial channel with the
; processor's own I/O instructions, squares a table with mlt, and sleeps.
	.title	HD64180 sample program
	.module	hd64demo
	.hd64

STAT0	=	0x04			; serial channel 0 status
TDR0	=	0x06			; serial channel 0 transmit data
TDRE	=	0x02			; status bit: transmitter empty

	.area	_CODE

start::	ld	hl,#message
	call	send
	call	squares
	slp

; Sends the zero-terminated text at hl, waiting for the transmitter.
send:	ld	a,(hl)
	or	a
	ret	z
	ld	b,a
1$:	tstio	#TDRE
	jr	z,1$
	out0	(TDR0),b
	inc	hl
	jr	send

; Each byte of the table becomes a word: the byte squared.
squares:
	ld	hl,#numbers
	ld	ix,#result
	ld	b,#NNUM
1$:	ld	d,(hl)
	ld	e,(hl)
	mlt	de
	ld	0(ix),e
	ld	1(ix),d
	inc	ix
	inc	ix
	inc	hl
	djnz	1$
	in0	a,(STAT0)
	tst	#0x80
	ret

message:
	.asciz	"HD64180 ready"
numbers:
	.byte	3, 12, 100, 255
NNUM	=	. - numbers

	.area	DATA
result:	.blkw	NNUM
