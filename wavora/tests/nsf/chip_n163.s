; Namco 163 test song. A 16-sample square wave (15 / 0) at sound-RAM address
; 0. Steady notes of 60 frames, 30 silent after each: NES pulse reference;
; channel 8 alone (one channel active) at frequency $0F1B; then with all
; eight channels active, channels 8 down to 1 in turn, volume 15, at
; frequencies $47F4 $50BE $5AA0 $5FD8 $6BA7 $78D6 $87AA $8FA1. Then a
; four-step phrase on all eight together, 15 frames a step, and silence.
EXPANSION = $10
.define TITLE "Namco 163 test"
.include "chip_nsf.inc"

setup:
    rts

; A channel's eight register bytes at `block`, wave of 16 samples at 0.
.macro CHANNEL block, freq, last
    W $F800, $80 | block
    W $4800, <freq
    W $4800, $00
    W $4800, >freq
    W $4800, $00
    W $4800, $F0
    W $4800, $00
    W $4800, $00
    W $4800, last
.endmacro

.macro POKE address, value
    W $F800, address
    W $4800, value
.endmacro

.macro NOTE block, freq
    .if block = $78
        CHANNEL block, freq, $7F
        FRAMES 60
        POKE $7F, $70
    .else
        CHANNEL block, freq, $0F
        FRAMES 60
        POKE block + 7, $00
    .endif
    FRAMES 30
.endmacro

song:
    NES_REFERENCE
    W $F800, $80
    .repeat 4
    W $4800, $FF
    .endrepeat
    .repeat 4
    W $4800, $00
    .endrepeat
    CHANNEL $78, $0F1B, $0F
    FRAMES 60
    POKE $7F, $70
    FRAMES 30
    NOTE $78, $47F4
    NOTE $70, $50BE
    NOTE $68, $5AA0
    NOTE $60, $5FD8
    NOTE $58, $6BA7
    NOTE $50, $78D6
    NOTE $48, $87AA
    NOTE $40, $8FA1
    ; phrase
    CHANNEL $78, $47F4, $7F
    CHANNEL $70, $5AA0, $0F
    CHANNEL $68, $6BA7, $0F
    CHANNEL $60, $8FA1, $0F
    CHANNEL $58, $23FA, $0F
    CHANNEL $50, $2D50, $0F
    CHANNEL $48, $35D4, $0F
    CHANNEL $40, $11FD, $0F
    FRAMES 15
    POKE $70, $D8
    POKE $72, $5F
    POKE $68, $D6
    POKE $6A, $78
    FRAMES 15
    POKE $7F, $7A
    POKE $77, $0A
    POKE $6F, $0A
    FRAMES 15
    POKE $60, $A0
    POKE $62, $5A
    FRAMES 15
    .repeat 8, i
    POKE $47 + 8 * i, $00
    .endrepeat
    POKE $7F, $70
    FRAMES 30
    FINISH
