// Register and condition names, and the operand parser: `addr` reads one
// operand of an instruction and gives it an addressing mode, the register
// number or the expression that the encoder needs.
#include "quorel.h"

// Values are 0x400 plus the register number, so that a match is never 0.
const regdef R8[] = {{"b", 0x400}, {"c", 0x401}, {"d", 0x402}, {"e", 0x403},
                     {"h", 0x404}, {"l", 0x405}, {"a", 0x407}, {"", 0}};
const regdef R8X[] = {{"i", 0x447}, {"r", 0x44F}, {"f", 0x406}, {"", 0}};
const regdef R16[] = {{"bc", 0x400}, {"de", 0x401}, {"hl", 0x402}, {"sp", 0x403}, {"", 0}};
const regdef R16I[] = {{"ix", 0x405}, {"iy", 0x406}, {"", 0}};
const regdef R16X[] = {{"af", 0x404}, {"af'", 0x404}, {"", 0}};
const regdef R8IX[] = {{"ixh", 0x404}, {"ixl", 0x405}, {"", 0}};
const regdef R8IY[] = {{"iyh", 0x404}, {"iyl", 0x405}, {"", 0}};
const regdef LDOP[] = {{"rlc", 0x400}, {"rrc", 0x401}, {"rl", 0x402},  {"rr", 0x403},
                       {"sla", 0x404}, {"sra", 0x405}, {"sll", 0x406}, {"srl", 0x407},
                       {"res", 0x410}, {"set", 0x418}, {"", 0}};
const regdef R16GB[] = {{"hl-", 0x405}, {"hl+", 0x406}, {"hld", 0x405}, {"hli", 0x406}, {"", 0}};
const regdef CND[] = {{"NZ", 0x400}, {"Z", 0x401},  {"NC", 0x402}, {"C", 0x403},
                      {"PO", 0x404}, {"PE", 0x405}, {"P", 0x406},  {"M", 0x407}, {"", 0}};

namespace {

// The register number of a table value.
int regnum(int value) { return value & 0xFF; }

// The register-pair number of sp, the only pair that a displacement may
// stand before on the Game Boy.
constexpr int SP_PAIR = 3;
// The number of register c, the port register of (c).
constexpr int C_REG = 1;

// After a register in parentheses, or a displacement and its register: the
// closing parenthesis.
void closing() {
    if (getnb() != ')') qerr();
}

// How a name found in parentheses is taken: the table, the mode base the
// register number is added to, whether it is an error, and on which
// instruction sets the table is consulted.
struct InnerName {
    const regdef* table;
    int base;
    bool faulty;
    bool gameBoy;   // consulted on the Game Boy
    bool others;    // consulted on the other sets
};

constexpr InnerName inner[] = {
    {R8, MODE_INDR8, false, true, true},
    {R8IX, MODE_INDR8, true, false, true},
    {R8IY, MODE_INDR8, true, false, true},
    {R16GB, MODE_INDR16, false, true, false},
    {R16, MODE_INDR16, false, true, true},
    {R16I, MODE_INDR16, false, false, true},
    {R8X, MODE_SPEC, true, false, true},
    {R16X, MODE_AF, true, true, true},
};

// How a bare name is taken.
struct OuterName {
    const regdef* table;
    int mode;
    bool gameBoy;
    bool others;
};

constexpr OuterName outer[] = {
    {R8, MODE_R8, true, true},
    {R8IX, MODE_IXHALF, false, true},
    {R8IY, MODE_IYHALF, false, true},
    {R16GB, MODE_R16, true, false},
    {R16, MODE_R16, true, true},
    {R16I, MODE_R16, false, true},
    {R8X, MODE_SPEC, false, true},
    {R16X, MODE_AF, true, true},
};

bool consulted(bool gameBoy, bool others) { return target == TARGET_DMG ? gameBoy : others; }

// An operand in parentheses, the "(" read.
int inside(struct expr* e) {
    for (const InnerName& n : inner) {
        if (!consulted(n.gameBoy, n.others)) continue;
        if (int v = admode(n.table)) {
            // Of the 8-bit registers only (c) is an operand; the numbers of
            // the others would read as (bc), (hl), (ix) and the like.
            if (n.faulty || (n.table == R8 && regnum(v) != C_REG)) aerr();
            e->base = nullptr;
            e->mode = static_cast<uint8_t>(n.base + regnum(v));
            closing();
            return e->mode;
        }
    }
    expr(e, 0);
    e->mode = MODE_INDADDR;
    closing();
    return e->mode;
}

// A displacement followed by "(": the register it is relative to.
void displaced(struct expr* e) {
    char* name = ip;
    int v = admode(target == TARGET_DMG ? R16 : R16I);
    // On the Game Boy only sp takes a displacement: any other pair would
    // silently lose it, so it is no match, as a pair is on the others.
    if (target == TARGET_DMG && v && regnum(v) != SP_PAIR) {
        ip = name;
        v = 0;
    }
    if (v)
        e->mode = static_cast<uint8_t>(MODE_INDR16 + regnum(v));
    else
        aerr();
    closing();
}

}  // namespace

int any(int c, const char* text) {
    for (; *text; ++text)
        if (*text == c) return 1;
    return 0;
}

int srch(const char* name) {
    const char* p = ip;
    for (; *name; ++name, ++p)
        if (ccase[*p & 0x7F] != ccase[*name & 0x7F]) return 0;
    int next = *p & 0x7F;
    if (next != 0 && !any(next, " \t\n,);")) return 0;
    ip = const_cast<char*>(p);
    return 1;
}

int admode(const regdef* table) {
    char* start = ip;
    ip = const_cast<char*>(skipblanks(ip));
    // Most names fail on their first character: test it before srch.
    const char first = ccase[*ip & 0x7F];
    for (; table->name[0]; ++table)
        if (ccase[table->name[0] & 0x7F] == first && srch(table->name)) return table->value;
    ip = start;
    return 0;
}

int addr(struct expr* e) {
    int c = getnb();
    if (c == '#') {
        expr(e, 0);
        e->mode = MODE_IMM;
        return e->mode;
    }
    if (c == '(') return inside(e);
    unget(c);
    int mode = 0;
    for (const OuterName& n : outer) {
        if (!consulted(n.gameBoy, n.others)) continue;
        if (int v = admode(n.table)) {
            e->value = regnum(v);
            e->base = nullptr;
            mode = n.mode;
            break;
        }
    }
    if (mode == 0) {
        expr(e, 0);
        mode = MODE_DIRECT;
    }
    e->mode = static_cast<uint8_t>(mode);
    c = getnb();
    if (c == '(')
        displaced(e);
    else
        unget(c);
    return e->mode;
}
