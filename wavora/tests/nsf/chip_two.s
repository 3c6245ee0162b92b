; Two chips in one song (VRC6 and Sunsoft 5B). Steady notes of 60 frames,
; 30 silent after each: NES pulse reference; VRC6 pulse 1 (period $0FD,
; 440 Hz) together with 5B tone A (period $0BE, 294 Hz); the VRC6 pulse
; alone; the 5B tone alone.
EXPANSION = $21
.define TITLE "Two chips test"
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
    S 0, $BE
    S 1, $00
    W $9000, $7F
    W $9001, $FD
    W $9002, $80
    S 8, $0F
    FRAMES 60
    W $9002, $00
    S 8, $00
    FRAMES 30
    W $9002, $80
    FRAMES 60
    W $9002, $00
    FRAMES 30
    S 8, $0F
    FRAMES 60
    S 8, $00
    FRAMES 30
    FINISH
