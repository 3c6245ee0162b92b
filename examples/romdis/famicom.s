; A small Famicom program for romdis to list: it waits for the picture
; chip, clears RAM, loads a palette, switches a bank through the mapper and
; plays a scale on the first square channel from a table of note periods.
        .setcpu "6502"

PPUCTRL   = $2000
PPUMASK   = $2001
PPUSTATUS = $2002
PPUSCROLL = $2005
PPUADDR   = $2006
PPUDATA   = $2007
SQ1_VOL   = $4000
SQ1_LO    = $4002
SQ1_HI    = $4003
DMC_FREQ  = $4010
SND_CHN   = $4015
JOY2      = $4017
BANK_SEL  = $8000
BANK_DATA = $8001

note      = $00
frames    = $01

        .segment "CODE"
reset:  sei
        cld
        ldx #$40
        stx JOY2
        ldx #$FF
        txs
        inx
        stx PPUCTRL
        stx PPUMASK
        stx DMC_FREQ
@wait1: bit PPUSTATUS
        bpl @wait1
        txa
@clear: sta $0000,x
        sta $0100,x
        sta $0200,x
        sta $0300,x
        inx
        bne @clear
@wait2: bit PPUSTATUS
        bpl @wait2

        lda #$3F
        sta PPUADDR
        lda #$00
        sta PPUADDR
        ldx #0
@pal:   lda palette,x
        sta PPUDATA
        inx
        cpx #4
        bne @pal

        lda #6                  ; select the $8000 bank register
        sta BANK_SEL
        lda #1
        sta BANK_DATA
        lda #$01
        sta SND_CHN
        lda #$80
        sta PPUCTRL

main:   lda frames
        cmp #30
        bcc main
        lda #0
        sta frames
        ldy note
        jsr play
        iny
        cpy #12
        bne @next
        ldy #0
@next:  sty note
        jmp main

; Starts the note of number Y on square channel 1.
play:   tya
        asl a
        tax
        lda #$BF
        sta SQ1_VOL
        lda periods,x
        sta SQ1_LO
        lda periods+1,x
        sta SQ1_HI
        rts
; Timer periods of one octave from C (about 65.4 Hz), low byte first.
periods:
        .word $06AE, $064E, $05F4, $059E, $054D, $0501
        .word $04B9, $0475, $0435, $03F9, $03C0, $038A

nmi:    pha
        inc frames
        lda PPUSTATUS
        lda #0
        sta PPUSCROLL
        sta PPUSCROLL
        pla
irq:    rti

palette:
        .byte $0F, $16, $27, $30

        .segment "VECTORS"
        .word nmi, reset, irq
