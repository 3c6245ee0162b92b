; Text output: prints zero-terminated texts through the BIOS character
; output entry, and keeps the texts of the cartridge.
	.module	text
CHPUT	=	0x00A2			; BIOS character output

	.area	_CODE
print::	ld	a,(hl)
	or	a
	ret	z
	call	CHPUT
	inc	hl
	jr	print

	.area	TEXT
greeting::
	.ascii	"Linked by quolink"
	.db	13, 10, 0
