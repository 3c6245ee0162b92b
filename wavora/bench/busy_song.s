; A song on which every channel of the NES sound chip is busy, for the
; benchmark. Every play call rewrites both pulses, the triangle and the
; noise channel; the noise runs at its four highest rates (periods 0 to 3)
; in both modes, the delta-modulation channel loops a 257-byte sample at
; rate 15, and pulse 2 sweeps down from period $3FF, restarted every 16
; calls.

.include "nsf_header.inc"

        nsf_header 1, "Wavora busy song", 0

.segment "ZEROPAGE"
frame:  .res 1

.segment "CODE"
init:
        lda #0
        sta frame
        lda #$4F            ; loop, rate 15
        sta $4010
        lda #$40
        sta $4011
        lda #$00            ; sample at $C000
        sta $4012
        lda #$10            ; 257 bytes
        sta $4013
        lda #$1F
        sta $4015
        rts

play:
        inc frame
        lda frame
        and #31
        tay
        ; pulse 1: duty from the call count, constant volume 8-15
        lda duties,y
        sta $4000
        lda #$08
        sta $4001
        lda pulse_low,y
        sta $4002
        lda pulse_high,y
        sta $4003
        ; pulse 2: volume 15, the sweep (negative, shift 4, every half frame)
        lda #$7F
        sta $4004
        lda #$8C
        sta $4005
        tya
        and #15
        bne :+
        lda #$FF
        sta $4006
        lda #$03
        sta $4007
:
        ; triangle
        lda #$FF
        sta $4008
        lda triangle_low,y
        sta $400A
        lda #$00
        sta $400B
        ; noise: periods 0-3, the mode flipping every four calls
        tya
        and #7
        ora #$38
        sta $400C
        lda noise_modes,y
        sta $400E
        lda #$00
        sta $400F
        rts

.segment "RODATA"
duties:
.repeat 32, i
        .byte ((i >> 3) << 6) | $38 | (i & 7)
.endrepeat
pulse_low:
.repeat 32, i
        .byte (i * 37 + 60) & $FF
.endrepeat
pulse_high:
.repeat 32, i
        .byte (i >> 4) & 1
.endrepeat
triangle_low:
.repeat 32, i
        .byte 24 + i * 7
.endrepeat
noise_modes:
.repeat 32, i
        .byte ((i & 4) << 5) | (i & 3)
.endrepeat

.segment "SAMPLES"
.repeat 257, i
        .byte (i * 73 + 41) & $FF
.endrepeat
