// Register and condition names, and the operand parser.
#include "quorel.h"

const regdef R8[] = {{"b", 0x400}, {"c", 0x401}, {"d", 0x402}, {"e", 0x403},
                     {"h", 0x404}, {"l", 0x405}, {"a", 0x407}, {"", 0}};
const regdef R8X[] = {{"i", 0x447}, {"r", 0x44F}, {"f", 0x406}, {"", 0}};
const regdef R16[] = {{"bc", 0x400}, {"de", 0x401}, {"hl", 0x402}, {"sp", 0x403}, {"", 0}};
const regdef R16I[] = {{"ix", 0x405}, {"iy", 0x406}, {"", 0}};
const regdef R16X[] = {{"af", 0x404}, {"af'", 0x404}, {"", 0}};
const regdef R8IX[] = {{"ixh", 0x404}, {"ixl", 0x405}, {"", 0}};
const regdef R8IY[] = {{"iyh", 0x404}, {"iyl", 0x405}, {"", 0}};
const regdef LDOP[] = {{"rlc", 0x400}, {"rrc", 0x401}, {"rl", 0x402}, {"rr", 0x403},
                       {"sla", 0x404}, {"sra", 0x405}, {"sll", 0x406}, {"srl", 0x407},
                       {"res", 0x410}, {"set", 0x418}, {"", 0}};
const regdef R16GB[] = {{"hl-", 0x405}, {"hl+", 0x406}, {"hld", 0x405}, {"hli", 0x406}, {"", 0}};
const regdef CND[] = {{"NZ", 0x400}, {"Z", 0x401}, {"NC", 0x402}, {"C", 0x403},
                      {"PO", 0x404}, {"PE", 0x405}, {"P", 0x406}, {"M", 0x407}, {"", 0}};

// Placeholders until the operand parser lands.
int addr(struct expr*) { return 0; }
int admode(const regdef*) { return 0; }
int srch(const char*) { return 0; }
int any(int, const char*) { return 0; }
