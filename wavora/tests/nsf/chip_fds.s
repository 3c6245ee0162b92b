; FDS test song. A 64-step sine wave, passed through RAM at $D000. Steady notes of 60 frames, 30 silent
; after each: NES pulse reference; pitch $407 at gain 32; pitch $2B1 with
; the volume envelope falling at speed 10 (32 steps of 8 * 11 * 233
; cycles); pitch $407 with vibrato (mod gain 8, mod pitch $010); pitch $305
; at master volume 2/5. Then a four-step phrase, 15 frames a step, and
; silence.
EXPANSION = $04
.define TITLE "FDS test"
.include "chip_nsf.inc"

; The wave goes to the FDS's RAM at $D000 first and from there to the
; wave RAM: it arrives whole only if $8000-$DFFF is writable.
setup:
    ldx #63
:   lda sine,x
    sta $D000,x
    dex
    bpl :-
    lda #$80
    sta $4089
    ldx #63
:   lda $D000,x
    sta $4040,x
    dex
    bpl :-
    lda #$00
    sta $4089
    rts

sine:
    .byte $20, $23, $26, $29, $2C, $2E, $31, $33, $36, $38, $3A, $3B, $3D, $3E, $3E, $3F
    .byte $3F, $3F, $3E, $3E, $3D, $3B, $3A, $38, $36, $33, $31, $2E, $2C, $29, $26, $23
    .byte $20, $1C, $19, $16, $13, $11, $0E, $0C, $09, $07, $05, $04, $02, $01, $01, $00
    .byte $00, $00, $01, $01, $02, $04, $05, $07, $09, $0C, $0E, $11, $13, $16, $19, $1C

.macro PITCH p
    W $4082, <p
    W $4083, >p
.endmacro

song:
    NES_REFERENCE
    W $4087, $80
    W $4080, $A0
    PITCH $407
    FRAMES 60
    W $4080, $80
    FRAMES 30
    PITCH $2B1
    W $4080, $A0
    W $4080, $0A
    FRAMES 60
    W $4080, $80
    FRAMES 30
    ; vibrato: the counter climbs 8 steps, falls 16, climbs 8
    W $4087, $80
    .repeat 8
    W $4088, $01
    .endrepeat
    .repeat 16
    W $4088, $07
    .endrepeat
    .repeat 8
    W $4088, $01
    .endrepeat
    W $4085, $00
    W $4084, $88
    W $4086, $10
    W $4087, $00
    PITCH $407
    W $4080, $A0
    FRAMES 60
    W $4080, $80
    W $4087, $80
    W $4084, $80
    FRAMES 30
    W $4089, $03
    PITCH $305
    W $4080, $A0
    FRAMES 60
    W $4080, $80
    W $4089, $00
    FRAMES 30
    ; phrase
    W $4080, $A0
    PITCH $305
    FRAMES 15
    PITCH $397
    FRAMES 15
    PITCH $407
    FRAMES 15
    PITCH $4CA
    FRAMES 15
    W $4080, $80
    FRAMES 30
    FINISH
