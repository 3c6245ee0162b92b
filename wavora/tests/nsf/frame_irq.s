; An NSF2 song that plays from the frame counter's interrupt: INIT sets the
; frame counter to 4 steps with its interrupt on, clears I and returns;
; PLAY is suppressed. The handler acknowledges the interrupt by reading
; $4015, writes its number to $4011 and, every eighth time, starts the next
; note of a pulse melody.

.include "interrupts.inc"

        nsf2_header 1, "Wavora frame interrupt", IRQ_SUPPORT | SUPPRESSED_PLAY

.segment "ZEROPAGE"
count:  .res 1
note:   .res 1

.segment "CODE"
init:
        lda #$01
        sta $4015
        lda #$08
        sta $4001
        lda #$BF
        sta $4000
        lda #$00
        sta $4017
        cli
        rts
handler:
        pha
        txa
        pha
        lda $4015
        inc count
        lda count
        sta $4011
        and #$07
        bne @done
        ldx note
        lda melody,x
        sta $4002
        lda #$00
        sta $4003
        inx
        txa
        and #$07
        sta note
@done:  pla
        tax
        pla
        rti
play:
        rts

.segment "RODATA"
melody: .byte 253, 225, 201, 189, 169, 150, 134, 126

.segment "VECTORS"
        .word 0, 0, handler
