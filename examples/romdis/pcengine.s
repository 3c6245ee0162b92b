; A small PC-Engine program for romdis to list: it maps the I/O page,
; sets up the video chips, fills video memory with a block transfer and
; plays a tone on the first sound channel.
        .setcpu "huc6280"

VDC_REG   = $0000
VDC_DATA  = $0002
VCE_CTRL  = $0400
PSG_CH    = $0800
PSG_MAIN  = $0801
PSG_FLO   = $0802
PSG_FHI   = $0803
PSG_CTRL  = $0804
PSG_PAN   = $0805
TIMER_CNT = $0C00
TIMER_CTL = $0C01
IRQ_MASK  = $1402
IRQ_STAT  = $1403

count     = $10                ; zero page, at $2010 in RAM

        .segment "CODE"
reset:  sei
        csh
        cld
        ldx #$FF
        txs
        lda #$FF                ; I/O page at logical $0000
        tam #$01
        lda #$F8                ; RAM at $2000
        tam #$02
        lda #$07
        sta IRQ_MASK
        stz TIMER_CTL
        stz VCE_CTRL
        st0 #$05                ; VDC control register
        st1 #$00
        st2 #$00
        tii blank, VDC_DATA, 32
        cla
        clx
        cly
@psg:   stx PSG_CH
        stz PSG_CTRL
        inx
        cpx #6
        bne @psg
        lda #$FF
        sta PSG_MAIN
        stz PSG_CH
        sta PSG_PAN
        lda #$FE
        sta PSG_FLO
        lda #$00
        sta PSG_FHI
        lda #$9F
        sta PSG_CTRL
        smb0 count
        cli
main:   bbr0 count, main
        rmb0 count
        tst #$80, IRQ_STAT
        beq main
        bsr tick
        bra main

tick:   inc count+1
        lda a:VDC_REG
        sxy
        say
        tma #$02
        rts

vsync:  pha
        lda a:VDC_REG
        pla
        rti
timer:  sta IRQ_STAT
        rti

blank:  .res 32, $00

        .segment "VECTORS"
        .word vsync, vsync, timer, vsync, reset
