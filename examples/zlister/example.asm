; The zlister example: a small MSX routine, loaded at 0x8000. It copies its
; greeting into RAM, prints it through the BIOS character output and plays
; three short notes on the sound chip, from the end of their table back to
; its start, each held for a while.
; Made into example.bin by make-example.sh.

CHPUT   equ     00A2h           ; BIOS: print the character in A
PSGREG  equ     0A0h            ; sound chip register select port
PSGDATA equ     0A1h            ; sound chip data port
BUFFER  equ     0C000h          ; work area in RAM

        org     8000h

start:  di
        ld      hl,greeting
        ld      de,BUFFER
        ld      bc,greetlen
        ldir
        ei
        ld      hl,BUFFER
print:  ld      a,(hl)
        or      a
        jr      z,play
        bit     7,(hl)          ; only plain characters are printed
        jr      nz,next
        call    CHPUT
next:   inc     hl
        jr      print

play:   ld      iy,notes+9      ; IY points just past the note to play
        ld      b,3
note:   xor     a               ; channel A period, low then high byte
        out     (PSGREG),a
        ld      a,(iy-3)
        out     (PSGDATA),a
        ld      a,1
        out     (PSGREG),a
        ld      a,(iy-2)
        out     (PSGDATA),a
        ld      a,8             ; channel A volume
        out     (PSGREG),a
        ld      a,(iy-1)
        out     (PSGDATA),a
        call    hold
        ld      de,-3
        add     iy,de
        djnz    note

        ld      a,8             ; silence
        out     (PSGREG),a
        xor     a
        out     (PSGDATA),a
        ret

; Waits about 65536 rounds of a 16-bit counter.
hold:   push    bc
        ld      bc,0
wait:   dec     bc
        ld      a,b
        or      c
        jr      nz,wait
        pop     bc
        ret

notes:  db      0ACh,01h,0Fh    ; lowest note, loudest
        db      0FDh,00h,0Ch
        db      0D5h,00h,0Ah
greeting:
        db      "HELLO, MSX",13,10,0
greetlen equ    $-greeting
