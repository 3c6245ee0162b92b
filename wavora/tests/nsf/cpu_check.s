; placeholder
.include "driver.inc"
        nsf_header 1, "cpu", 0
.segment "SONGS"
song_table: .word 0
