; A driver that measures time in CPU cycles with the delta-modulation
; channel fetching, as some drivers time their raster or sample tricks.
; INIT restarts the frame counter (4 steps, interrupt flag on, I stays set)
; and counts turns of a 12-cycle loop until $4015 shows the frame flag; it
; writes the count to $4002 (low byte) and $4006 (high byte). Song 1 counts
; in silence; song 2 with a looped sample at rate 15, whose fetches (one
; every 432 cycles) each halt the CPU for 4 cycles.

.include "interrupts.inc"

        nsf2_header 2, "Wavora DMC cycles", 0

.segment "CODE"
init:
        cmp #0
        beq @count
        lda #$4F
        sta $4010
        lda #$00
        sta $4012
        lda #$01
        sta $4013
        lda #$10
        sta $4015
@count: ldx #0
        ldy #0
        lda #$00
        sta $4017
@loop:  inx                     ; 2
        bne @test               ; 3 taken
        iny
@test:  bit $4015               ; 4
        bvc @loop               ; 3 taken
        stx $4002
        sty $4006
        rts
play:
        rts

.segment "SAMPLES"
        .byte $55, $AA, $55, $AA, $55, $AA, $55, $AA
        .byte $55, $AA, $55, $AA, $55, $AA, $55, $AA, $55
