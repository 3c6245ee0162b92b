; An NSF2 song with a non-returning INIT. The first INIT (Y = $80) returns;
; the second (Y = $81) stays in a main loop that counts and checks that A,
; X and Y keep their values, which PLAY, entered from the player's NMI,
; changes. Each INIT writes its Y to $4002; each PLAY writes its call number
; to $4011 and the main loop's count to $4006. A broken register makes the
; loop write $EE to $4011 and jam.

.include "interrupts.inc"

        nsf2_header 1, "Wavora NSF2 init", NON_RETURNING_INIT

.segment "ZEROPAGE"
frame:  .res 1
count:  .res 1

.segment "CODE"
init:
        sty $4002
        cpy #$81
        beq main
        rts
main:
        lda #$11
        ldx #$22
        ldy #$33
@loop:  inc count
        cmp #$11
        bne broken
        cpx #$22
        bne broken
        cpy #$33
        beq @loop
broken:
        lda #$EE
        sta $4011
        .byte $02               ; jam

play:
        lda #0
        tax
        tay
        inc frame
        lda frame
        sta $4011
        lda count
        sta $4006
        rts
