// What the listing and the driver need to know about the Z80 family.
#include "quorel.h"

const char* const cpu = "Zilog Z80/180, Hitachi HD64180/Z, Ascii R800, Ricoh DMG";
const char* const dsft = "asm";
const int hilo = 0;  // 16-bit values go out low byte first
