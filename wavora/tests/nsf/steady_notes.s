; Steady notes on each channel of the NES sound chip, one song per channel:
; half a second on, half a second off, half a second on, then silence.
;   1: pulse 1 at period 253 (440.4 Hz), 50 % duty
;   2: pulse 2 at period 169 (658.0 Hz), 25 % duty
;   3: triangle at period 253 (220.2 Hz)
;   4: noise, long mode, period index 4
;   5: DMC, a looped 17-byte sample: 8 bytes rising, 8 falling, 1 level
;      (136 bits of 54 cycles: 243.7 Hz)

.include "driver.inc"

        nsf_header 5, "Wavora steady notes", 0

.segment "SONGS"
song_table:
        .word pulse1, pulse2, triangle, noise, dmc

.segment "RODATA"
pulse1:
        event $4015, $0F, 0
        event $4001, $08, 0
        event $4002, 253, 0
        event $4003, $00, 0
        event $4000, $BF, 30
        event $4000, $B0, 30
        event $4000, $BF, 30
        event $4000, $B0, 0
        end_of_song
pulse2:
        event $4015, $0F, 0
        event $4005, $08, 0
        event $4006, 169, 0
        event $4007, $00, 0
        event $4004, $7F, 30
        event $4004, $70, 30
        event $4004, $7F, 30
        event $4004, $70, 0
        end_of_song
triangle:
        event $4015, $0F, 0
        event $4008, $FF, 0
        event $400A, 253, 0
        event $400B, $00, 30
        event $4008, $80, 30
        event $4008, $FF, 0
        event $400B, $00, 30
        event $4008, $80, 0
        end_of_song
noise:
        event $4015, $0F, 0
        event $400E, $04, 0
        event $400F, $00, 0
        event $400C, $3F, 30
        event $400C, $30, 30
        event $400C, $3F, 30
        event $400C, $30, 0
        end_of_song
dmc:
        event $4011, $20, 0
        event $4010, $4F, 0
        event $4012, $00, 0
        event $4013, $01, 0
        event $4015, $1F, 30
        event $4015, $0F, 30
        event $4015, $1F, 30
        event $4015, $0F, 0
        end_of_song

.segment "SAMPLES"
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF
        .byte $00, $00, $00, $00, $00, $00, $00, $00
        .byte $AA           ; alternating bits: the level ends where it began
