; Every channel of every sound chip at full volume, held: song 1 sounds all
; of them at once, songs 2-8 one chip each (the NES chip, VRC6, VRC7, FDS,
; MMC5, Namco 163, Sunsoft 5B). INIT writes the song's registers and PLAY
; does nothing; the header enables every chip, and the tests also play each
; chip's song with its chip alone enabled.

.include "nsf_header.inc"

        nsf_header 8, "Wavora full volume", $3F

.segment "ZEROPAGE"
ptr:    .res 2
target: .res 2

.segment "CODE"
init:
        cmp #0
        bne play_list
        lda #1
@all:   pha
        jsr play_list
        pla
        clc
        adc #1
        cmp #8
        bne @all
        rts

; Writes the list of song A: (address, value) triples up to address 0.
play_list:
        asl a
        tax
        lda lists,x
        sta ptr
        lda lists+1,x
        sta ptr+1
@next:  ldy #1
        lda (ptr),y
        beq play
        sta target+1
        dey
        lda (ptr),y
        sta target
        ldy #2
        lda (ptr),y
        ldy #0
        sta (target),y
        lda ptr
        clc
        adc #3
        sta ptr
        bcc @next
        inc ptr+1
        jmp @next
play:
        rts

.macro W address, value
        .word address
        .byte value
.endmacro

.macro END
        .word 0
        .byte 0
.endmacro

.segment "RODATA"
lists:  .word 0, nes, vrc6, vrc7, fds, mmc5, n163, s5b

nes:    ; pulses at duty 50 % and volume 15, triangle, noise at 15, and the
        ; DMC swinging its whole range (8 bytes up, 8 down, looped)
        W $4015, $1F
        W $4000, $BF
        W $4001, $08
        W $4002, $FD
        W $4003, $00
        W $4004, $BF
        W $4005, $08
        W $4006, $A9
        W $4007, $00
        W $4008, $FF
        W $400A, $7E
        W $400B, $00
        W $400C, $3F
        W $400E, $04
        W $400F, $00
        W $4010, $4F
        W $4012, $00
        W $4013, $01
        W $4015, $1F
        END
vrc6:   ; both pulses at duty 8/16 and volume 15, the saw at rate 42
        W $9003, $00
        W $9000, $7F
        W $9001, $FD
        W $9002, $80
        W $A000, $7F
        W $A001, $AB
        W $A002, $81
        W $B000, $2A
        W $B001, $21
        W $B002, $81
        END
vrc7:   ; the custom instrument (no modulation) on all six channels at volume 0 (loudest)
        W $9010, $00
        W $9030, $21
        W $9010, $01
        W $9030, $21
        W $9010, $02
        W $9030, $3F
        W $9010, $03
        W $9030, $00
        W $9010, $04
        W $9030, $F0
        W $9010, $05
        W $9030, $F0
        W $9010, $06
        W $9030, $0F
        W $9010, $07
        W $9030, $08
        .repeat 6, c
        W $9010, $30 + c
        W $9030, $00
        W $9010, $10 + c
        W $9030, $22 + 31 * c
        W $9010, $20 + c
        W $9030, $18
        .endrepeat
        END
fds:    ; a full-swing square wave at gain 32, master volume full
        W $4023, $83
        W $4089, $80
        .repeat 64, i
        W $4040 + i, $3F * (i < 32)
        .endrepeat
        W $4089, $00
        W $4087, $80
        W $4082, $07
        W $4083, $04
        W $4080, $A0
        END
mmc5:   ; both pulses at duty 50 % and volume 15, the PCM level at 255
        W $5015, $03
        W $5000, $BF
        W $5002, $FD
        W $5003, $00
        W $5004, $BF
        W $5006, $A9
        W $5007, $00
        W $5010, $00
        W $5011, $FF
        END
n163:   ; one channel at volume 15 playing a 128-sample full-swing square
        W $F800, $80
        .repeat 64, i
        W $4800, $FF * (i < 32)
        .endrepeat
        W $F800, $F8
        W $4800, $D7
        W $4800, $00
        W $4800, $78
        W $4800, $00
        W $4800, $80
        W $4800, $00
        W $4800, $00
        W $4800, $0F
        END
s5b:    ; three tones at volume 15
        W $C000, $07
        W $E000, $38
        W $C000, $00
        W $E000, $7F
        W $C000, $02
        W $E000, $BE
        W $C000, $04
        W $E000, $97
        W $C000, $08
        W $E000, $0F
        W $C000, $09
        W $E000, $0F
        W $C000, $0A
        W $E000, $0F
        END

.segment "SAMPLES"
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF
        .byte $00, $00, $00, $00, $00, $00, $00, $00, $00
