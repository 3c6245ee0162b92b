; R800 sample: a 16 by 16 bit product with muluw and a table of 8 by 8
; bit products with mulub, as an MSX turbo R program would compute them.
	.title	R800 sample program
	.module	r800demo
	.r800

	.area	_CODE

start::	ld	hl,#1234
	ld	bc,#567
	muluw	hl,bc			; de:hl = hl * bc
	ld	(product),hl
	ld	(product+2),de
	call	table
	ret

; Each pair of bytes (x, y) gives the word x * y.
table:	ld	ix,#pairs
	ld	iy,#products
	ld	b,#NPAIRS
1$:	ld	a,0(ix)
	ld	c,1(ix)
	mulub	a,c			; hl = a * c
	ld	0(iy),l
	ld	1(iy),h
	ld	de,#2
	add	ix,de
	add	iy,de
	djnz	1$
	ret

pairs:	.byte	2,3, 16,16, 200,100, 255,255
NPAIRS	=	(. - pairs) / 2

	.area	DATA
product:	.blkw	2
products:	.blkw	NPAIRS
