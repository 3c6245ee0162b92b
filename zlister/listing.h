#pragma once

#include <cstdint>

// Lists on standard output every instruction that begins in the `count`
// bytes of `ram` from `address` on, one line each:
//   L0100:<tab><tab>LD BC,#0x1234                   ; 0100: 01 34 12
// The last instruction is listed whole even where it runs past the count.
void DAsmMem(uint16_t address, int count);
