; The example song in a version for the VRC6 cartridge chip: the same two
; songs (the notes of ../nsfwave/tune.inc), with the lead and the chords on
; the VRC6's two pulse channels, the bass on its sawtooth (an octave below
; the names, as the triangle plays it in the NES version) and the drums on
; the NES noise channel. Built by build.sh.

.include "notes.inc"

SONG_COUNT = 2

; ---------------------------------------------------------------- NSF header
.segment "HEADER"
    .byte "NESM", $1A
    .byte 1                     ; version
    .byte SONG_COUNT
    .byte 1                     ; start song
    .word $8000                 ; load address
    .word init
    .word play
    .byte "Rooftop Lights (VRC6)"
    .res 32 - .strlen("Rooftop Lights (VRC6)"), 0
    .byte "The 8-bit kit"
    .res 32 - .strlen("The 8-bit kit"), 0
    .byte "2026"
    .res 32 - .strlen("2026"), 0
    .word 16639                 ; NTSC play period in microseconds (60.1 Hz)
    .byte 0, 0, 0, 0, 0, 0, 0, 0 ; no bank switching
    .word 19997                 ; PAL play period
    .byte 0                     ; NTSC
    .byte $01                   ; expansion chip: VRC6
    .byte 0, 0, 0, 0

; ------------------------------------------------------------------ variables
.segment "ZEROPAGE"
cursor:  .res 2                 ; the event being read
port:    .res 2                 ; the VRC6 channel's first register
event:   .res 1
frame:   .res 1                 ; counts play calls, paces the fades
ptrLo:   .res 4                 ; per channel: the next event
ptrHi:   .res 4
loopLo:  .res 4                 ; per channel: where the stream starts again
loopHi:  .res 4
timer:   .res 4                 ; frames left of the current event
volume:  .res 4

; ------------------------------------------------------------------- driver
.segment "CODE"

; A = song - 1. Points every channel at the start of its stream.
init:
    cmp #SONG_COUNT
    bcc :+
    lda #0
:   asl
    asl
    asl
    tay                         ; 8 bytes of stream addresses per song
    ldx #0
@channel:
    lda songs, y
    sta loopLo, x
    sta ptrLo, x
    lda songs + 1, y
    sta loopHi, x
    sta ptrHi, x
    lda #1
    sta timer, x                ; the first play call starts the first event
    lda #0
    sta volume, x
    iny
    iny
    inx
    cpx #4
    bne @channel
    lda #$08
    sta $4015                   ; NES noise on, the rest of the NES chip off
    lda #$40
    sta $4017                   ; four-step sequence, no frame interrupt
    lda #$00
    sta $9003                   ; VRC6 oscillators at their normal rate
    lda #$2A
    sta $B000                   ; saw: accumulator rate 42, the loudest clean one
    rts

play:
    inc frame
    ldx #3
@channel:
    dec timer, x
    bne :+
    jsr nextEvent
:   jsr fade
    dex
    bpl @channel
    rts

; Reads the next event of channel X: a note (a drum on channel 3, or REST)
; and its length in frames; LOOP starts the stream again, STOP keeps the
; channel quiet.
nextEvent:
    lda ptrLo, x
    sta cursor
    lda ptrHi, x
    sta cursor + 1
    ldy #0
    lda (cursor), y
    cmp #LOOP
    bne @read
    lda loopLo, x
    sta cursor
    lda loopHi, x
    sta cursor + 1
    lda (cursor), y
@read:
    cmp #STOP
    bne @take
    lda #255
    sta timer, x
    lda #REST
    bne start
@take:
    sta event
    iny
    lda (cursor), y
    sta timer, x
    clc
    lda cursor
    adc #2
    sta ptrLo, x
    lda cursor + 1
    adc #0
    sta ptrHi, x
    lda event

; Starts event A on channel X (0, 1: VRC6 pulses, 2: saw, 3: NES noise).
start:
    cpx #3
    beq drum
    pha
    lda portHi, x
    sta port + 1
    lda #0
    sta port
    pla
    cmp #REST
    beq rest
    tay
    cpx #2
    beq saw
    lda attack, x
    sta volume, x
    jsr setVolume
    lda periodLo, y
    pha
    lda periodHi, y
    jmp enable
saw:
    lda sawLo, y
    pha
    lda sawHi, y
enable:
    ora #$80                    ; channel on
    ldy #2
    sta (port), y
    pla
    dey
    sta (port), y
    rts
rest:
    lda #0                      ; channel off
    ldy #2
    sta (port), y
    sta volume, x
    rts
drum:
    cmp #REST
    beq @quiet
    pha
    and #$0F
    sta $400E                   ; the drum's pitch
    pla
    lsr                         ; and its volume: 2 x bits 4-6 + 1
    lsr
    lsr
    and #$0E
    ora #$01
    sta volume, x
    ora #$30
    sta $400C
    lda #$08
    sta $400F
    rts
@quiet:
    lda #$30
    sta $400C
    rts

; Writes pulse X's duty and volume.
setVolume:
    lda volume, x
    ora duty, x
    ldy #0
    sta (port), y
    rts

; Lets the volume of channel X fall by one every so many frames, down to
; its floor. The saw keeps its level.
fade:
    cpx #2
    beq @done
    lda frame
    and pace, x
    bne @done
    lda volume, x
    cmp floor, x
    beq @done
    bcc @done
    dec volume, x
    cpx #3
    beq @noise
    lda portHi, x
    sta port + 1
    lda #0
    sta port
    jmp setVolume
@noise:
    lda volume, x
    ora #$30
    sta $400C
@done:
    rts

.segment "RODATA"

; Per channel: the VRC6 registers' page, duty (VRC6: steps of 1/16 in bits
; 4-6), starting volume, the frames between volume steps (as a mask of the
; frame count) and the lowest volume.
portHi:  .byte $90, $A0, $B0
duty:    .byte $70, $30
attack:  .byte 12, 8
pace:    .byte 3, 7, 0, 0
floor:   .byte 5, 3, 0, 0

.include "tune.inc"

; Pulse timer periods for C2..B6 at the NTSC clock: 1789773 / (16 f) - 1.
.macro periods directive
    directive 1709, 1613, 1523, 1437, 1356, 1280, 1208, 1140, 1076, 1016, 959, 905
    directive 854, 806, 761, 718, 678, 640, 604, 570, 538, 507, 479, 452
    directive 427, 403, 380, 359, 338, 319, 301, 284, 268, 253, 239, 225
    directive 213, 201, 189, 179, 169, 159, 150, 142, 134, 126, 119, 112
    directive 106, 100, 94, 89, 84, 79, 75, 70, 66, 63, 59, 56
.endmacro
periodLo: periods .lobytes
periodHi: periods .hibytes

; Saw periods an octave below C2..B6: 2 * 1789773 / (14 f) - 1.
.macro sawPeriods directive
    directive 3908, 3689, 3482, 3286, 3102, 2928, 2763, 2608, 2462, 2323, 2193, 2070
    directive 1954, 1844, 1740, 1643, 1550, 1463, 1381, 1304, 1230, 1161, 1096, 1034
    directive 976, 921, 870, 821, 775, 731, 690, 651, 615, 580, 547, 517
    directive 488, 460, 434, 410, 387, 365, 345, 325, 307, 290, 273, 258
    directive 243, 230, 217, 204, 193, 182, 172, 162, 153, 144, 136, 128
.endmacro
sawLo: sawPeriods .lobytes
sawHi: sawPeriods .hibytes
