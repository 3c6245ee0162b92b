; The example song: an NSF with two songs for the NES sound chip, played by a
; small driver. Each of the four channels (two pulses, triangle, noise) reads
; its own stream of events from tune.inc; the driver is called once a frame.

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
    .byte "Rooftop Lights"      ; title, artist and copyright, 32 bytes each
    .res 32 - .strlen("Rooftop Lights"), 0
    .byte "The 8-bit kit"
    .res 32 - .strlen("The 8-bit kit"), 0
    .byte "2026"
    .res 32 - .strlen("2026"), 0
    .word 16639                 ; NTSC play period in microseconds (60.1 Hz)
    .byte 0, 0, 0, 0, 0, 0, 0, 0 ; no bank switching
    .word 19997                 ; PAL play period
    .byte 0                     ; NTSC
    .byte 0                     ; no expansion chip
    .byte 0, 0, 0, 0

; ------------------------------------------------------------------ variables
.segment "ZEROPAGE"
cursor:  .res 2                 ; the event being read
event:   .res 1
frame:   .res 1                 ; counts play calls, paces the envelopes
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
    lda #$0F
    sta $4015                   ; pulses, triangle and noise on
    lda #$40
    sta $4017                   ; four-step sequence, no frame interrupt
    lda #$08
    sta $4001                   ; sweeps off
    sta $4005
    rts

play:
    inc frame
    ldx #3
@channel:
    dec timer, x
    bne :+
    jsr nextEvent
:   jsr decay
    dex
    bpl @channel
    rts

; Reads the next event of channel X: a note (or drum, or REST) and its
; length in frames; LOOP starts the stream again, STOP keeps it quiet.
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

; Starts event A on channel X. Y becomes the channel's register offset.
start:
    pha
    txa
    asl
    asl
    tay
    pla
    cmp #REST
    beq rest
    cpx #2
    beq triangle
    bcs noise
    ; pulse: note A at the channel's starting volume
    pha
    lda attack, x
    sta volume, x
    jsr setVolume
    pla
    tax
    lda periodLo, x
    sta $4002, y
    lda periodHi, x
    ora #$08
    sta $4003, y
    tya
    lsr
    lsr
    tax
    rts
triangle:
    tax
    lda #$FF                    ; sounds until the next event
    sta $4008
    lda periodLo, x
    sta $400A
    lda periodHi, x
    ora #$08
    sta $400B
    ldx #2
    rts
noise:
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
    jsr setVolume
    lda #$08
    sta $400F
    rts
rest:
    cpx #2
    bne :+
    lda #$80                    ; triangle: linear counter to zero
    sta $4008
    sta $400B
    rts
:   lda #0
    sta volume, x

; Writes channel X's volume (register offset Y) with its duty.
setVolume:
    lda volume, x
    ora duty, x
    sta $4000, y
    rts

; Lets the volume of channel X fall by one every so many frames, down to its
; floor. The triangle has no volume.
decay:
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
    txa
    asl
    asl
    tay
    jsr setVolume
@done:
    rts

.segment "RODATA"

; Per channel: duty and constant-volume bits, starting volume, the frames
; between volume steps (as a mask of the frame count) and the lowest volume.
duty:    .byte $B0, $70, $00, $30
attack:  .byte 12, 7, 0, 0
pace:    .byte 3, 7, 0, 0
floor:   .byte 5, 3, 0, 0

.include "tune.inc"

; Pulse timer periods for C2..B6 at the NTSC clock: 1789773 / (16 f) - 1.
; The triangle plays each an octave lower.
.macro periods directive
    directive 1709, 1613, 1523, 1437, 1356, 1280, 1208, 1140, 1076, 1016, 959, 905
    directive 854, 806, 761, 718, 678, 640, 604, 570, 538, 507, 479, 452
    directive 427, 403, 380, 359, 338, 319, 301, 284, 268, 253, 239, 225
    directive 213, 201, 189, 179, 169, 159, 150, 142, 134, 126, 119, 112
    directive 106, 100, 94, 89, 84, 79, 75, 70, 66, 63, 59, 56
.endmacro
periodLo: periods .lobytes
periodHi: periods .hibytes
