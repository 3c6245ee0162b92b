; An NSF2 song that plays from the NSF2 timer's interrupt: INIT sets the
; timer to 29830 cycles (reload 29829), starts it, clears I and returns;
; PLAY is suppressed. The handler, whose address stands at $FFFE in the
; program, acknowledges the timer and writes the interrupt's number to
; $4011.

.include "interrupts.inc"

        nsf2_header 1, "Wavora NSF2 timer", IRQ_SUPPORT | SUPPRESSED_PLAY

.segment "ZEROPAGE"
count:  .res 1

.segment "CODE"
init:
        lda #<29829
        sta $401B
        lda #>29829
        sta $401C
        lda #1
        sta $401D
        cli
        rts
handler:
        pha
        lda $401D
        inc count
        lda count
        sta $4011
        pla
        rti
play:
        rts

.segment "VECTORS"
        .word 0, 0, handler
