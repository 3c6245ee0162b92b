	.title Listing test
	.sbttl First part
	.globl ext
start:	.db 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
	.dw start, ext
v = 0x1234
	.blkb 4
	.if 0
	.db 99
	.endif
end:	foo
	.db >start, <start, 0xFF
	.dw 1/0, undef, start*2
	.page
last:	.ascii "z"
