; An NSF2 song that plays from the delta-modulation channel's interrupt:
; INIT starts a 17-byte sample at rate 15 (54 cycles a bit) with the
; interrupt on and no loop, clears I and returns; PLAY is suppressed. Each
; interrupt comes when the last byte is fetched; the handler starts the
; sample again (which also acknowledges), writes the interrupt's number to
; $4002 and, every sixteenth time, steps the triangle's pitch.

.include "interrupts.inc"

        nsf2_header 1, "Wavora DMC interrupt", IRQ_SUPPORT | SUPPRESSED_PLAY

.segment "ZEROPAGE"
count:  .res 1

.segment "CODE"
init:
        lda #$8F
        sta $4010
        lda #$00
        sta $4012
        lda #$01
        sta $4013
        lda #$FF
        sta $4008
        lda #$14
        sta $4015
        cli
        rts
handler:
        pha
        lda #$14
        sta $4015
        inc count
        lda count
        sta $4002
        and #$0F
        bne @done
        lda count
        sta $400A
        lda #$00
        sta $400B
@done:  pla
        rti
play:
        rts

.segment "SAMPLES"
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF
        .byte $00, $00, $00, $00, $00, $00, $00, $00, $00

.segment "VECTORS"
        .word 0, 0, handler
