; MMC5 test song. INIT multiplies $11 by $0F, parks the product's low byte
; ($FF) in the extra RAM at $5C00 and sets pulse 1's period low byte from
; there. Steady notes of 60 frames, 30 silent after each: NES pulse
; reference; pulse 1 duty 50 % period $0FF; pulse 2 duty 25 % period
; $1AB; pulse 2 with the envelope falling at period 5 (16 steps of 6 frame
; clocks); pulse 1 with length index 10 (60 frame clocks); the PCM channel
; stepping between $C0 and $40 every frame. Then a four-step phrase on both
; pulses, 15 frames a step, and silence.
EXPANSION = $08
.define TITLE "MMC5 test"
.include "chip_nsf.inc"

setup:
    lda #$11
    sta $5205
    lda #$0F
    sta $5206
    lda $5205
    sta $5C00
    lda $5C00
    sta $5002
    rts

song:
    NES_REFERENCE
    W $5015, $03
    W $5000, $BF
    W $5003, $00
    FRAMES 60
    W $5000, $B0
    FRAMES 30
    W $5004, $7F
    W $5006, $AB
    W $5007, $01
    FRAMES 60
    W $5004, $70
    FRAMES 30
    W $5004, $85
    W $5007, $09
    FRAMES 60
    W $5004, $70
    FRAMES 30
    W $5000, $9F
    W $5003, $50
    FRAMES 60
    W $5000, $90
    FRAMES 30
    .repeat 30
    W $5011, $C0
    FRAMES 1
    W $5011, $40
    FRAMES 1
    .endrepeat
    FRAMES 30
    ; phrase
    W $5000, $BA
    W $5002, $53
    W $5003, $01
    W $5004, $7A
    W $5006, $AB
    W $5007, $01
    FRAMES 15
    W $5002, $1C
    W $5006, $7C
    FRAMES 15
    W $5002, $FD
    W $5003, $00
    W $5006, $53
    FRAMES 15
    W $5002, $D4
    W $5006, $1C
    FRAMES 15
    W $5000, $B0
    W $5004, $B0
    FRAMES 30
    FINISH
