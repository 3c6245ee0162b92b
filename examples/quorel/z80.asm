; Z80 sample: prints a greeting through an MSX BIOS-style character
; output entry, sums a table of records addressed through ix, and fills a
; buffer with a block move.
	.title	Z80 sample program
	.module	z80demo
	.z80

CHPUT	=	0x00A2			; character output entry
RECSIZE	=	3			; bytes per record: count, value low, value high

	.area	_CODE

start::	ld	sp,#0xF380
	ld	hl,#greeting
	call	print
	call	sumtable
	ld	(total),hl
	call	clear
	ret

; Prints the zero-terminated text at hl.
print:	ld	a,(hl)
	or	a
	ret	z
	push	hl
	call	CHPUT
	pop	hl
	inc	hl
	jr	print

; hl = the sum of count * value over all records.
sumtable:
	ld	ix,#records
	ld	hl,#0
	ld	b,#NRECS
1$:	ld	c,0(ix)			; count
	ld	e,1(ix)
	ld	d,2(ix)
2$:	add	hl,de			; add the value count times
	dec	c
	jr	nz,2$
	ld	de,#RECSIZE
	add	ix,de
	djnz	1$
	ret

; Clears the buffer: one zero byte, then copied onwards.
clear:	ld	hl,#buffer
	ld	de,#buffer+1
	ld	bc,#BUFLEN-1
	ld	(hl),#0
	ldir
	ret

greeting:
	.ascii	"Hello from quorel"
	.byte	13,10,0
records:
	.byte	2
	.word	0x0100
	.byte	3
	.word	0x0020
	.byte	1
	.word	0x0005
NRECS	=	(. - records) / RECSIZE

	.area	DATA
total:	.blkw	1
BUFLEN	=	32
buffer:	.blkb	BUFLEN
