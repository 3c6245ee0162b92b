; A self-checking test of every official 6502 opcode, run as the INIT of an
; NSF. Each case sets the registers and flags, runs one instruction and
; compares the result and the flags with the value written beside it; the
; test counts the cases and the failures and notes the first failing case.
; Every addressing mode of every official opcode is run, indexed reads both
; within a page and across one, branches not taken, taken within a page and
; taken across one, so that a harness that counts each instruction's cycles
; sees every cycle count the opcode can have.
;
; Results in zero page: case_no = cases run, fails = failures, first_fail =
; number of the first failing case, done = $AA once the end is reached.

.include "nsf_header.inc"

        nsf_header 1, "Wavora CPU check", 0

case_no    = $F0
fails      = $F1
first_fail = $F2
done       = $F3
got_a      = $F4
got_p      = $F5
ret        = $F6        ; two bytes
keep_x     = $F8
keep_y     = $F9
operand    = $10
scratch    = $30

N = $80
V = $40
D = $08
I = $04
Z = $02
C = $01

; Loads A and then sets every flag from `flags` (through the stack).
.macro setp value, flags
        lda #flags
        pha
        lda #value
        plp
.endmacro

; Compares the register stored by `store` and the flags with the expected
; ones (the pushed flags always carry B and the unused bit).
.macro check_with store, value, flags
        php
        store got_a
        pla
        sta got_p
        jsr verify
        .byte value, (flags) | $30
.endmacro

.macro check value, flags
        check_with sta, value, flags
.endmacro

; Compares the byte at `address` and the flags as they were before the load.
.macro check_mem address, value, flags
        php
        lda address
        sta got_a
        pla
        sta got_p
        jsr verify
        .byte value, (flags) | $30
.endmacro

; Compares A only.
.macro check_a value
        sta got_a
        lda #$FF
        sta got_p
        jsr verify
        .byte value, $FF
.endmacro

; A read instruction in all eight of its addressing modes, with the operand
; `m` at $10 and $0300 (indexed: from $0300 with index 0, and from $0201
; with index $FF, which crosses into page 3).
.macro alu op, a_in, p_in, m, a_out, p_out
        lda #m
        sta operand
        sta $0300
        setp a_in, p_in
        op #m
        check a_out, p_out
        setp a_in, p_in
        op operand
        check a_out, p_out
        ldx #4
        setp a_in, p_in
        op operand-4,x
        check a_out, p_out
        setp a_in, p_in
        op a:$0300
        check a_out, p_out
        ldx #0
        setp a_in, p_in
        op $0300,x
        check a_out, p_out
        ldx #$FF
        setp a_in, p_in
        op $0201,x
        check a_out, p_out
        ldy #0
        setp a_in, p_in
        op $0300,y
        check a_out, p_out
        ldy #$FF
        setp a_in, p_in
        op $0201,y
        check a_out, p_out
        ldx #4
        setp a_in, p_in
        op ($1C,x)
        check a_out, p_out
        ldy #0
        setp a_in, p_in
        op ($22),y
        check a_out, p_out
        ldy #$FF
        setp a_in, p_in
        op ($24),y
        check a_out, p_out
.endmacro

; A read-modify-write instruction on the accumulator and in its four
; memory modes (abs,X within and across a page).
.macro rmw op, m, p_in, m_out, p_out
        setp m, p_in
        op a
        check m_out, p_out
        lda #m
        sta operand
        setp 0, p_in
        op operand
        check_mem operand, m_out, p_out
        lda #m
        sta operand
        ldx #4
        setp 0, p_in
        op operand-4,x
        check_mem operand, m_out, p_out
        lda #m
        sta $0300
        setp 0, p_in
        op a:$0300
        check_mem $0300, m_out, p_out
        lda #m
        sta $0300
        ldx #4
        setp 0, p_in
        op $02FC,x
        check_mem $0300, m_out, p_out
        lda #m
        sta $0300
        ldx #$FF
        setp 0, p_in
        op $0201,x
        check_mem $0300, m_out, p_out
.endmacro

; INC or DEC: the four memory modes.
.macro incdec op, m, m_out, p_out
        lda #m
        sta operand
        setp 0, I
        op operand
        check_mem operand, m_out, p_out
        lda #m
        sta operand
        ldx #4
        setp 0, I
        op operand-4,x
        check_mem operand, m_out, p_out
        lda #m
        sta $0300
        setp 0, I
        op a:$0300
        check_mem $0300, m_out, p_out
        lda #m
        sta $0300
        ldx #$FF
        setp 0, I
        op $0201,x
        check_mem $0300, m_out, p_out
.endmacro

; One store: clears the target, stores $5A (flags unchanged), reads back.
.macro store_case instruction, address
        lda #0
        sta address
        setp $5A, I
        instruction
        check_mem address, $5A, I
.endmacro

; A branch not taken, taken within its page and taken into the next page.
.macro branches op, taken, not_taken
        .local first, wrong, near, far_setup, far_branch, far
        .segment "CHECK"
        .align $100
first:
        setp 0, not_taken
        op wrong
        lda #$11
        check_a $11
        setp 0, taken
        op near
wrong:  lda #$EE
        check_a $22
        jmp far_setup
near:   lda #$22
        check_a $22
far_setup:
        setp 0, taken
        jmp far_branch
        .res $FC - (* - first)
far_branch:
        op far
        lda #$EE
far:    check_a 0
        jmp :+
        .segment "CODE"
        jmp first
:
.endmacro

.segment "CODE"
init:   jmp cpu_check
play:   rts

cpu_check:
        lda #0
        sta case_no
        sta fails
        sta first_fail
        sta done
        ; Pointers: ($1C,X=4) -> $0300, ($22),Y=0 -> $0300, ($24),Y=$FF -> $0201.
        lda #$00
        sta $20
        sta $22
        lda #$03
        sta $21
        sta $23
        lda #$01
        sta $24
        lda #$02
        sta $25

        alu adc, $50, I, $50, $A0, N|V|I
        alu sbc, $50, I|C, $B0, $A0, N|V|I
        alu and, $F0, I, $3C, $30, I
        alu ora, $00, I, $00, $00, Z|I
        alu eor, $FF, I, $0F, $F0, N|I
        alu cmp, $40, I, $41, $40, N|I
        alu lda, $00, I, $80, $80, N|I
        ; ADC carries in, and stays binary with D set.
        setp $09, D|I|C
        adc #$01
        check $0B, D|I
        setp $FF, I
        sbc #$00
        check $FE, N|I|C

        ; Stores in every mode.
        store_case {sta operand}, operand
        ldx #4
        store_case {sta operand-4,x}, operand
        store_case {sta a:$0300}, $0300
        ldx #4
        store_case {sta $02FC,x}, $0300
        ldx #$FF
        store_case {sta $0201,x}, $0300
        ldy #4
        store_case {sta $02FC,y}, $0300
        ldy #$FF
        store_case {sta $0201,y}, $0300
        ldx #4
        store_case {sta ($1C,x)}, $0300
        ldy #0
        store_case {sta ($22),y}, $0300
        ldy #$FF
        store_case {sta ($24),y}, $0300
        ldx #$5A
        store_case {stx operand}, operand
        ldy #4
        store_case {stx operand-4,y}, operand
        store_case {stx a:$0300}, $0300
        ldy #$5A
        store_case {sty operand}, operand
        ldx #4
        store_case {sty operand-4,x}, operand
        store_case {sty a:$0300}, $0300

        ; LDX and LDY in every mode.
        lda #$80
        sta operand
        sta $0300
        setp 0, I
        ldx #$80
        check_with stx, $80, N|I
        setp 0, I
        ldx operand
        check_with stx, $80, N|I
        ldy #4
        setp 0, I
        ldx operand-4,y
        check_with stx, $80, N|I
        setp 0, I
        ldx a:$0300
        check_with stx, $80, N|I
        ldy #0
        setp 0, I
        ldx $0300,y
        check_with stx, $80, N|I
        ldy #$FF
        setp 0, I
        ldx $0201,y
        check_with stx, $80, N|I
        setp 0, I
        ldy #$80
        check_with sty, $80, N|I
        setp 0, I
        ldy operand
        check_with sty, $80, N|I
        ldx #4
        setp 0, I
        ldy operand-4,x
        check_with sty, $80, N|I
        setp 0, I
        ldy a:$0300
        check_with sty, $80, N|I
        ldx #0
        setp 0, I
        ldy $0300,x
        check_with sty, $80, N|I
        ldx #$FF
        setp 0, I
        ldy $0201,x
        check_with sty, $80, N|I

        ; CPX, CPY and BIT.
        lda #$40
        sta operand
        sta $0300
        ldx #$40
        setp 0, I
        cpx #$40
        check 0, Z|C|I
        setp 0, I
        cpx operand
        check 0, Z|C|I
        setp 0, I
        cpx a:$0300
        check 0, Z|C|I
        ldy #$30
        setp 0, I
        cpy #$40
        check 0, N|I
        setp 0, I
        cpy operand
        check 0, N|I
        setp 0, I
        cpy a:$0300
        check 0, N|I
        lda #$C0
        sta operand
        sta $0300
        setp $01, I
        bit operand
        check $01, N|V|Z|I
        setp $40, I
        bit a:$0300
        check $40, N|V|I

        ; Shifts and rotates, INC and DEC.
        rmw asl, $81, I, $02, C|I
        rmw lsr, $01, I, $00, Z|C|I
        rmw rol, $80, I|C, $01, C|I
        rmw ror, $01, I|C, $80, N|C|I
        incdec inc, $FF, $00, Z|I
        incdec dec, $00, $FF, N|I

        ; Register transfers, increments and decrements.
        setp $80, I
        tax
        check_with stx, $80, N|I
        setp $00, I
        tay
        check_with sty, $00, Z|I
        ldx #$00
        setp $55, I
        txa
        check $00, Z|I
        ldy #$81
        setp $00, I
        tya
        check $81, N|I
        tsx
        stx scratch
        ldx #$80
        txs
        setp 0, I
        tsx
        check_with stx, $80, N|I
        ldx scratch
        txs
        ldx #$FF
        setp 0, I
        inx
        check_with stx, $00, Z|I
        ldy #$7F
        setp 0, I
        iny
        check_with sty, $80, N|I
        ldx #$01
        setp 0, I
        dex
        check_with stx, $00, Z|I
        ldy #$00
        setp 0, I
        dey
        check_with sty, $FF, N|I

        ; Flag instructions and NOP.
        setp $00, I
        sec
        check $00, C|I
        setp $00, C|I
        clc
        check $00, I
        setp $00, I
        cli
        check $00, 0
        setp $00, 0
        sei
        check $00, I
        setp $00, V|I
        clv
        check $00, I
        setp $00, I
        sed
        check $00, D|I
        setp $00, D|I
        cld
        check $00, I
        setp $12, I
        nop
        check $12, I

        ; The stack: PHA/PLA, PHP/PLP.
        setp $99, I
        pha
        lda #$00
        pla
        check $99, N|I
        setp $00, N|V|Z|C
        php
        pla
        check $F3, N|V|C
        lda #$FF
        pha
        plp
        check $FF, N|V|D|I|Z|C

        ; JMP absolute, and indirect with the pointer at a page's last byte:
        ; the high byte comes from $0200, not $0300 (which would land in RAM
        ; at $05xx, where a trap waits).
        setp $00, I
        jmp :+
        lda #$EE
:       check_a $00
        ldx #<jmp_ok
        lda #$A9
        sta $0500,x
        lda #$EE
        sta $0501,x
        lda #$4C
        sta $0502,x
        lda #<jmp_land
        sta $0503,x
        lda #>jmp_land
        sta $0504,x
        lda #<jmp_ok
        sta $02FF
        lda #>jmp_ok
        sta $0200
        lda #$05
        sta $0300
        .byte $6C, $FF, $02 ; jmp ($02FF), spelled out: the assembler warns of the page wrap we test
        lda #$EE
        jmp jmp_land
jmp_ok: lda #$44
jmp_land:
        check_a $44

        ; JSR pushes the address of its last byte; RTS returns after it.
        jsr read_return
return_site:
        lda scratch
        check_a <(return_site - 1)
        lda scratch+1
        check_a >(return_site - 1)

        ; RTI takes the flags, then the return address, from the stack.
        lda #>rti_target
        pha
        lda #<rti_target
        pha
        lda #N|V|Z|C
        pha
        rti
        lda #$EE
rti_target:
        check N|V|Z|C, N|V|Z|C

        ; BRK pushes its address + 2 and the flags with B set, sets I and
        ; goes through $FFFE; RTI comes back after the padding byte.
        setp $00, 0
        brk
        .byte $00
brk_return:
        check $55, 0
        lda scratch
        check_a $30
        lda scratch+1
        check_a <brk_return
        lda scratch+2
        check_a >brk_return
        lda scratch+3
        check_a $34

        branches bpl, I, N|I
        branches bmi, N|I, I
        branches bvc, I, V|I
        branches bvs, V|I, I
        branches bcc, I, C|I
        branches bcs, C|I, I
        branches bne, I, Z|I
        branches beq, Z|I, I

        lda #$AA
        sta done
        rts

read_return:
        tsx
        lda $0101,x
        sta scratch
        lda $0102,x
        sta scratch+1
        rts

brk_handler:
        php
        pla
        sta scratch+3
        tsx
        lda $0101,x
        sta scratch
        lda $0102,x
        sta scratch+1
        lda $0103,x
        sta scratch+2
        lda #$55
        rti

; Counts a case and compares got_a/got_p with the two bytes after the JSR;
; X and Y are kept.
verify:
        stx keep_x
        sty keep_y
        inc case_no
        pla
        sta ret
        pla
        sta ret+1
        ldy #1
        lda (ret),y
        cmp got_a
        bne @bad
        iny
        lda (ret),y
        cmp got_p
        beq @good
@bad:   lda fails
        bne :+
        lda case_no
        sta first_fail
:       inc fails
@good:  lda ret
        clc
        adc #2
        tax
        lda ret+1
        adc #0
        pha
        txa
        pha
        ldx keep_x
        ldy keep_y
        rts

.segment "VECTORS"
        .word 0, 0, brk_handler
