; Sunsoft 5B test song. Steady notes of 60 frames, 30 silent after each:
; NES pulse reference; tone A period $07F, tone B $0BE, tone C $097, all at
; volume 15; noise on A (period 8); tone A under the envelope (shape $00:
; one fall, period $0400, 32 steps of 16 384 cycles). Then a four-step
; phrase on the three tones, 15 frames a step, and silence.
EXPANSION = $20
.define TITLE "Sunsoft 5B test"
.include "chip_nsf.inc"

setup:
    rts

.macro S reg, value
    W $C000, reg
    W $E000, value
.endmacro

song:
    NES_REFERENCE
    S 7, $3E
    S 0, $7F
    S 1, $00
    S 8, $0F
    FRAMES 60
    S 8, $00
    FRAMES 30
    S 7, $3D
    S 2, $BE
    S 3, $00
    S 9, $0F
    FRAMES 60
    S 9, $00
    FRAMES 30
    S 7, $3B
    S 4, $97
    S 5, $00
    S 10, $0F
    FRAMES 60
    S 10, $00
    FRAMES 30
    S 7, $37
    S 6, $08
    S 8, $0F
    FRAMES 60
    S 8, $00
    FRAMES 30
    S 7, $3E
    S 11, $00
    S 12, $04
    S 8, $10
    S 13, $00
    FRAMES 60
    S 8, $00
    FRAMES 30
    ; phrase
    S 7, $38
    S 0, $7F
    S 2, $65
    S 4, $55
    S 8, $0C
    S 9, $0A
    S 10, $08
    FRAMES 15
    S 0, $71
    S 2, $5F
    S 4, $4C
    FRAMES 15
    S 0, $65
    S 2, $55
    S 4, $43
    S 8, $0E
    FRAMES 15
    S 0, $5F
    S 2, $4C
    S 4, $3F
    S 10, $0C
    FRAMES 15
    S 8, $00
    S 9, $00
    S 10, $00
    FRAMES 30
    FINISH
