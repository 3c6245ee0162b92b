; VRC7 test song. The custom instrument is a near-pure sine (modulator
; fully attenuated, carrier sustained, instant attack, release rate 8).
; Steady notes of 60 frames, 30 frames after each key-off: NES pulse
; reference; channels 0-5 in turn on the custom instrument at volume 0:
; F-number/octave $122/4, $181/3, $1B0/3, $0E5/5, $159/2, $1C8/4. Then a
; four-step phrase of built-in instruments (1, 4, 5, 7, 8: release rates 7
; and 8) on all six channels, 15 frames a step, all keys off, and 60
; frames of release.
EXPANSION = $02
.define TITLE "VRC7 test"
.include "chip_nsf.inc"

setup:
    rts

.macro R reg, value
    W $9010, reg
    W $9030, value
.endmacro

.macro NOTE channel, fnum, octave
    R $30 + channel, $00
    R $10 + channel, <fnum
    R $20 + channel, $10 | (octave << 1) | (fnum >> 8)
    FRAMES 60
    R $20 + channel, (octave << 1) | (fnum >> 8)
    FRAMES 30
.endmacro

; Key a channel on with instrument, volume, F-number and octave.
.macro KEY channel, instrument, fnum, octave
    R $30 + channel, (instrument << 4) | $02
    R $10 + channel, <fnum
    R $20 + channel, (octave << 1) | (fnum >> 8)
    R $20 + channel, $10 | (octave << 1) | (fnum >> 8)
.endmacro

song:
    NES_REFERENCE
    R 0, $21
    R 1, $21
    R 2, $3F
    R 3, $00
    R 4, $F0
    R 5, $F0
    R 6, $0F
    R 7, $08
    NOTE 0, $122, 4
    NOTE 1, $181, 3
    NOTE 2, $1B0, 3
    NOTE 3, $0E5, 5
    NOTE 4, $159, 2
    NOTE 5, $1C8, 4
    ; phrase
    KEY 0, 1, $122, 4
    KEY 1, 4, $16C, 3
    KEY 2, 8, $1B0, 3
    KEY 3, 5, $122, 3
    KEY 4, 7, $159, 2
    KEY 5, 4, $1B0, 4
    FRAMES 15
    KEY 0, 1, $144, 4
    KEY 3, 5, $16C, 3
    FRAMES 15
    KEY 0, 1, $16C, 4
    KEY 4, 7, $1B0, 2
    FRAMES 15
    KEY 0, 1, $181, 4
    KEY 5, 4, $122, 5
    FRAMES 15
    .repeat 6, c
    R $20 + c, $00
    .endrepeat
    FRAMES 60
    FINISH
