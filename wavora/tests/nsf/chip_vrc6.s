; VRC6 test song. Steady notes of 60 frames, 30 silent frames after each:
; NES pulse reference; pulse 1 duty 8/16 period $0FD; pulse 2 duty 4/16
; period $1AB; saw rate 42 period $121. Then a four-step phrase on all
; three channels, 15 frames a step, and silence.
EXPANSION = $01
.define TITLE "VRC6 test"
.include "chip_nsf.inc"

setup:
    lda #$00
    sta $9003
    rts

song:
    NES_REFERENCE
    W $9000, $7F
    W $9001, $FD
    W $9002, $80
    FRAMES 60
    W $9002, $00
    FRAMES 30
    W $A000, $3F
    W $A001, $AB
    W $A002, $81
    FRAMES 60
    W $A002, $01
    FRAMES 30
    W $B000, $2A
    W $B001, $21
    W $B002, $81
    FRAMES 60
    W $B002, $00
    FRAMES 30
    ; phrase
    W $9000, $7C
    W $9001, $AB
    W $9002, $81
    W $A000, $3A
    W $A001, $53
    W $A002, $81
    W $B000, $20
    W $B001, $58
    W $B002, $83
    FRAMES 15
    W $9001, $7C
    W $A001, $1C
    W $B001, $F8
    W $B002, $82
    FRAMES 15
    W $9000, $58
    W $9001, $52
    W $A001, $FD
    W $A002, $80
    W $B001, $A9
    FRAMES 15
    W $9001, $1C
    W $A000, $1F
    W $A001, $AB
    W $B000, $10
    FRAMES 15
    W $9002, $00
    W $A002, $00
    W $B002, $00
    FRAMES 30
    FINISH
