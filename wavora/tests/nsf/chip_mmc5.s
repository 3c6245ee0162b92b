; MMC5 test song. INIT multiplies $11 by $0F, parks the product's low byte
; ($FF) in the extra RAM at $5C00 and sets pulse 1's period low byte from
; there. Steady notes of 60 frames, 30 silent after each: NES pulse
; reference; pulse 1 duty 50 % period $0FF; pulse 2 duty 25 % period
; $1AB; pulse 2 with the envelope falling at period 5 (16 steps of 6 frame
; clocks); pulse 1 with length index 10 (60 frame clocks); the PCM channel
; stepping between $C0 and $40 every frame. Then a four-step phrase on both
; pulses, 15 frames a step, and silence.
;
; Before all that, within INIT (before the first play call), the PCM
; channel in both modes, from a routine copied to RAM at $0300 so that its
; own opcode fetches stay off $8000-$BFFF. Times are CPU cycles after the
; first $5011 write, each access counted at the end of its instruction:
;      0  $5011 = $20 (write mode)
;      6  $5010 = $81: read mode, interrupt enabled
;     12  $5011 = $7F, ignored in read mode
;   1306  the first of the 12 bytes of pcm_bytes, then one every 1299: a
;         zero raises the interrupt and keeps the level
;  16893  $5010 read twice, each copied to $5001 (no effect, but logged):
;         $80, then $00 as the first read cleared the flag
;  16911  $5010 = $00: write mode again
;  16915  two reads of pcm_bytes (and 16919), ignored in write mode
;  18213  $5011 = $18
EXPANSION = $08
.define TITLE "MMC5 test"
.include "chip_nsf.inc"

setup:
    lda #$11
    sta $5205
    lda #$0F
    sta $5206
    lda $5205
    sta $5C00
    lda $5C00
    sta $5002
    ldx #pcm_image_end - pcm_image - 1
:   lda pcm_image,x
    sta pcm_run,x
    dex
    bpl :-
    jmp pcm_run

; Levels that stay clear of clipping, steps of at least $10.
pcm_bytes:
    .byte $30, $10, $00, $40, $28, $00, $00, $08, $38, $00, $18, $48
pcm_bytes_end:

pcm_image:
.org $0300
pcm_run:
    lda #$20
    sta $5011
    lda #$81
    sta $5010
    lda #$7F
    sta $5011
    jsr hold
    ldx #0
next:
    lda pcm_bytes,x     ; 4: the read that loads the DAC
    jsr hold            ; 1288
    inx                 ; 2
    cpx #pcm_bytes_end - pcm_bytes
    bne next            ; 3 (2 at the end)
    lda $5010
    sta $5001
    lda $5010
    sta $5001
    lda #$00
    sta $5010
    lda pcm_bytes
    lda pcm_bytes+1
    jsr hold
    lda #$18
    sta $5011
    rts
; 1288 cycles with the JSR: 6 + 2 + 254 * 5 + 4 + 6.
hold:
    ldy #255
:   dey
    bne :-
    rts
.reloc
pcm_image_end:

song:
    NES_REFERENCE
    W $5015, $03
    W $5000, $BF
    W $5003, $00
    FRAMES 60
    W $5000, $B0
    FRAMES 30
    W $5004, $7F
    W $5006, $AB
    W $5007, $01
    FRAMES 60
    W $5004, $70
    FRAMES 30
    W $5004, $85
    W $5007, $09
    FRAMES 60
    W $5004, $70
    FRAMES 30
    W $5000, $9F
    W $5003, $50
    FRAMES 60
    W $5000, $90
    FRAMES 30
    .repeat 30
    W $5011, $C0
    FRAMES 1
    W $5011, $40
    FRAMES 1
    .endrepeat
    FRAMES 30
    ; phrase
    W $5000, $BA
    W $5002, $53
    W $5003, $01
    W $5004, $7A
    W $5006, $AB
    W $5007, $01
    FRAMES 15
    W $5002, $1C
    W $5006, $7C
    FRAMES 15
    W $5002, $FD
    W $5003, $00
    W $5006, $53
    FRAMES 15
    W $5002, $D4
    W $5006, $1C
    FRAMES 15
    W $5000, $B0
    W $5004, $B0
    FRAMES 30
    FINISH
