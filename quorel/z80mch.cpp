// Code generation: `machine` encodes one instruction of the set in force, or
// obeys a selection directive, emitting every byte through outab, outrb and
// outrw so that the location counter moves alike in every pass.
#include "quorel.h"

#include <initializer_list>

namespace {

constexpr int PREFIX_CB = 0xCB;
constexpr int PREFIX_DD = 0xDD;
constexpr int PREFIX_ED = 0xED;
constexpr int PREFIX_FD = 0xFD;

// Register numbers.
constexpr int REG_H = 4;
constexpr int REG_L = 5;
constexpr int REG_A = 7;
constexpr int PAIR_BC = 0;
constexpr int PAIR_DE = 1;
constexpr int PAIR_HL = 2;
constexpr int PAIR_SP = 3;
constexpr int PAIR_IX = 5;
constexpr int PAIR_IY = 6;
constexpr int SPEC_F = 6;
constexpr int SPEC_I = 0x47;
constexpr int SPEC_R = 0x4F;

// Modes of registers in parentheses.
constexpr int MODE_PORTC = MODE_INDR8 + 1;
constexpr int MODE_INDBC = MODE_INDR16 + PAIR_BC;
constexpr int MODE_INDDE = MODE_INDR16 + PAIR_DE;
constexpr int MODE_INDHL = MODE_INDR16 + PAIR_HL;
constexpr int MODE_INDSP = MODE_INDR16 + PAIR_SP;
constexpr int MODE_INDIX = MODE_INDR16 + PAIR_IX;  // also (hl-) on the Game Boy
constexpr int MODE_INDIY = MODE_INDR16 + PAIR_IY;  // also (hl+) on the Game Boy

// The mode every operand of the evaluator carries.
constexpr int MODE_EVALUATED = 1;

// The first operand and the second.
struct expr e1;
struct expr e2;

// Kinds as bits of a set, bit 0 for INS_SETZ80.
constexpr uint64_t kinds(std::initializer_list<uint8_t> list) {
    uint64_t set = 0;
    for (uint8_t k : list) set |= uint64_t{1} << (k - INS_SETZ80);
    return set;
}

// The instruction kinds: INS_SETZ80 to INS_MULU but for the two numbers
// that no entry uses.
constexpr uint64_t allInstructionKinds = ((uint64_t{1} << (INS_MULU - INS_SETZ80 + 1)) - 1) & ~kinds({82, 88});

constexpr uint64_t hd64180Only = kinds({INS_INHHD, INS_IN0, INS_OUT0, INS_MLT, INS_TST, INS_TSTIO});
constexpr uint64_t gameBoyOnly = kinds({INS_LDA, INS_LDH, INS_LDHL, INS_STOP});

// The kinds each instruction set has not got. The Game Boy has no "im":
// its opcode would need the ED prefix, which the Game Boy lacks.
struct Refusal {
    int target;
    uint64_t kinds;
};

constexpr Refusal refusals[] = {
    {TARGET_Z80, hd64180Only | gameBoyOnly | kinds({INS_MULU})},
    {TARGET_R800, hd64180Only | gameBoyOnly | kinds({INS_SLL})},
    {TARGET_HD64180, gameBoyOnly | kinds({INS_MULU})},
    {TARGET_DMG, hd64180Only | kinds({INS_EX, INS_IN, INS_OUT, INS_DJNZ, INS_MULU, INS_SLL, INS_INHED, INS_IM})},
};

bool accepted(int type) {
    if (type < INS_SETZ80 || type > INS_MULU) return false;
    uint64_t bit = uint64_t{1} << (type - INS_SETZ80);
    if (!(allInstructionKinds & bit)) return false;
    for (const Refusal& r : refusals)
        if (r.target == target) return !(r.kinds & bit);
    return true;
}

// Opcodes that differ between the Z80 and the Game Boy under one keyword.
constexpr int OP_EXX = 0xD9;
constexpr int OP_RETI_ED = 0x4D;
constexpr int OP_RETI_GB = 0xD9;

void emit(std::initializer_list<int> bytes) {
    for (int b : bytes) outab(b);
}

void prefixed(int prefix) {
    if (prefix) outab(prefix);
}

int reg(const struct expr& e) { return e.value & 0xFF; }

bool isR8(const struct expr& e) { return e.mode == MODE_R8; }
bool isA(const struct expr& e) { return e.mode == MODE_R8 && reg(e) == REG_A; }
bool isPair(const struct expr& e, int rr) { return e.mode == MODE_R16 && reg(e) == rr; }

// d(ix) or d(iy). On the Game Boy modes 46 and 47 are (hl-) and (hl+),
// which take no displacement.
bool indexed(int mode) { return target != TARGET_DMG && (mode == MODE_INDIX || mode == MODE_INDIY); }

// (hl), d(ix) or d(iy): the memory operand of the "6" register slot.
bool memoryHL(int mode) { return mode == MODE_INDHL || indexed(mode); }

// A second operand follows: a comma, consumed. Otherwise nothing is read.
bool another() {
    int c = getnb();
    if (c == ',') return true;
    unget(c);
    return false;
}

void operand(struct expr* e) {
    clrexpr(e);
    addr(e);
}

// Both operands, the comma between them required.
void operands() {
    operand(&e1);
    comma();
    operand(&e2);
}

// A condition from CND at the scan position: its number, or -1.
int condition() {
    int v = admode(CND);
    return v ? v & 0xFF : -1;
}

// po, pe, p and m are other opcodes on the Game Boy.
bool conditionExists(int cc) { return target != TARGET_DMG || cc <= 3; }

// The register-pair number after an index prefix, or -1 for none: bc, de,
// hl and sp, with ix and iy standing for hl behind their prefix. On the Game
// Boy hl-, hl+, hld and hli are no pairs at all.
int pair(const struct expr& e) {
    if (e.mode != MODE_R16) return -1;
    int rr = gixiy(reg(e));
    return rr <= PAIR_SP ? rr : -1;
}

// The relative branch of "jr" and "djnz": the displacement now when the
// target lies in this area, else left to the linker.
void branch(int op) {
    expr(&e2, 0);
    outab(op);
    if (mchpcr(&e2)) {
        // Addresses are 16-bit: the distance wraps around the address space.
        int v = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(e2.value) -
                                                           static_cast<uint32_t>(dot.value)));
        if (static_cast<unsigned>(v + 127) > 255) aerr();
        outab(v - 1);
    } else {
        outrb(&e2, REL_PCREL);
    }
    if (e2.mode != MODE_EVALUATED) rerr();
}

void encodeRet() {
    if (!more()) {
        outab(0xC9);
        return;
    }
    int cc = condition();
    if (cc < 0) qerr();
    if (!conditionExists(cc)) {
        aerr();
        return;
    }
    outab(0xC0 | cc << 3);
}

// "call" and "jp" with a condition, or "call" without one.
void absoluteJump(int op, int cc) {
    if (cc >= 0) comma();
    expr(&e1, 0);
    if (cc >= 0 && !conditionExists(cc)) {
        aerr();
        return;
    }
    outab(cc >= 0 ? op | cc << 3 : 0xCD);
    outrw(&e1, 0);
}

void encodeJp(int op) {
    int cc = condition();
    if (cc >= 0) {
        absoluteJump(op, cc);
        return;
    }
    int mode = addr(&e1);
    if (mode == MODE_DIRECT) {
        outab(0xC3);
        outrw(&e1, 0);
        return;
    }
    if (e1.value != 0 || gixiy(mode) != MODE_INDHL) {
        aerr();
        return;
    }
    outab(0xE9);
}

void encodeJr(int op) {
    int cc = condition();
    if (cc >= 0) {
        comma();
        if (cc <= 3)
            op += cc * 8 + 8;
        else
            aerr();
    }
    branch(op);
}

void encodeRst(int op) {
    int v = absexpr();
    if (v & ~0x38) {
        aerr();
        v = 0;
    }
    outab(op | v);
}

void encodeIm() {
    static constexpr int imtab[] = {0x46, 0x56, 0x5E};
    int v = absexpr();
    if (static_cast<unsigned>(v) > 2) {
        aerr();
        v = 0;
    }
    emit({PREFIX_ED, imtab[v]});
}

void encodePush(int op) {
    operand(&e1);
    if (e1.mode == MODE_AF) {
        outab(op + 0x30);
        return;
    }
    if (e1.mode == MODE_R16 && reg(e1) != PAIR_SP) {
        int rr = pair(e1);
        if (rr >= 0) {
            outab(op | rr << 4);
            return;
        }
    }
    aerr();
}

void encodeEx() {
    operands();
    if (e1.mode == MODE_INDSP && e1.value == 0 && (isPair(e2, PAIR_HL) || isPair(e2, PAIR_IX) || isPair(e2, PAIR_IY))) {
        gixiy(reg(e2));
        outab(0xE3);
    } else if (isPair(e1, PAIR_DE) && isPair(e2, PAIR_HL)) {
        outab(0xEB);
    } else if (e1.mode == MODE_AF && e2.mode == MODE_AF) {
        outab(0x08);
    } else {
        aerr();
    }
}

void encodeIncDec(int op) {
    operand(&e1);
    int mode = e1.mode;
    if (mode == MODE_R8) {
        outab(op | reg(e1) << 3);
    } else if (mode == MODE_IXHALF || mode == MODE_IYHALF) {
        emit({mode == MODE_IXHALF ? PREFIX_DD : PREFIX_FD, op | reg(e1) << 3});
    } else if (memoryHL(mode)) {
        gixiy(mode);
        outab(op | 0x30);
        if (indexed(mode)) outrb(&e1, 0);
    } else if (int rr = pair(e1); rr >= 0) {
        outab(rr << 4 | (op == 0x04 ? 0x03 : 0x0B));
    } else {
        aerr();
    }
}

void encodeBit(int op) {
    expr(&e1, 0);
    comma();
    operand(&e2);
    abscheck(&e1);
    int bit = e1.value;
    bool outOfRange = bit < 0 || bit > 7;
    if (genop(PREFIX_CB, op | (bit & 7) << 3, &e2, 0) || outOfRange) aerr();
}

// Rotates, shifts and the logic group: one operand, or "a" and the operand.
void encodeAccumulator(int type, int op) {
    operand(&e1);
    struct expr* e = &e1;
    bool notA = false;
    if (another()) {
        notA = !isA(e1);
        operand(&e2);
        e = &e2;
    }
    bool rotate = type == INS_ROT || type == INS_SLL;
    int failed = rotate ? genop(PREFIX_CB, op, e, 0) : genop(0, op, e, 1);
    if (failed || notA) aerr();
}

// add, adc and sbc: the accumulator forms and the 16-bit additions.
void encodeAdd(int type, int op) {
    operand(&e1);
    if (!another()) {
        if (genop(0, op, &e1, 1)) aerr();
        return;
    }
    operand(&e2);
    if (isA(e1)) {
        if (genop(0, op, &e2, 1)) aerr();
        return;
    }
    bool add = type == INS_ADD;
    if (target == TARGET_DMG) {
        if (add && isPair(e1, PAIR_HL) && e2.mode == MODE_R16 && reg(e2) <= PAIR_SP) {
            outab(0x09 | reg(e2) << 4);
        } else if (add && isPair(e1, PAIR_SP) && e2.mode == MODE_IMM) {
            outab(0xE8);
            outrb(&e2, 0);
        } else {
            aerr();
        }
        return;
    }
    if (e1.mode != MODE_R16 || e2.mode != MODE_R16) {
        aerr();
        return;
    }
    int wide = add ? 0x09 : type == INS_ADC ? 0x4A : 0x42;
    int first = reg(e1);
    int rr = reg(e2);
    if (first == PAIR_HL && rr <= PAIR_SP) {
        if (!add) outab(PREFIX_ED);
        outab(wide | rr << 4);
        return;
    }
    if (add && (first == PAIR_IX || first == PAIR_IY)) {
        if (rr == first) rr = PAIR_HL;
        else if (rr == PAIR_HL || rr > PAIR_SP) rr = -1;
        if (rr >= 0) {
            emit({first == PAIR_IX ? PREFIX_DD : PREFIX_FD, wide | rr << 4});
            return;
        }
    }
    aerr();
}

void encodeIn(int op) {
    operands();
    if (e1.mode == MODE_SPEC && reg(e1) == SPEC_F && e2.mode == MODE_PORTC) {
        emit({PREFIX_ED, 0x70});
    } else if (isA(e1) && e2.mode == MODE_INDADDR) {
        emit({op, e2.value & 0xFF});
    } else if (isR8(e1) && e2.mode == MODE_PORTC) {
        emit({PREFIX_ED, 0x40 | reg(e1) << 3});
    } else {
        aerr();
    }
}

void encodeOut(int op) {
    operands();
    if (e1.mode == MODE_PORTC && ((e2.mode == MODE_IMM && e2.value == 0) || e2.mode == MODE_INDHL)) {
        emit({PREFIX_ED, 0x71});
    } else if (isA(e2) && e1.mode == MODE_INDADDR) {
        emit({op, e1.value & 0xFF});
    } else if (isR8(e2) && e1.mode == MODE_PORTC) {
        emit({PREFIX_ED, 0x41 | reg(e2) << 3});
    } else {
        aerr();
    }
}

// in0 r,(n) and out0 (n),r; in0 also takes f.
void encodePort0(int type, int op) {
    operands();
    struct expr& r = type == INS_IN0 ? e1 : e2;
    struct expr& port = type == INS_IN0 ? e2 : e1;
    bool flags = type == INS_IN0 && r.mode == MODE_SPEC && reg(r) == SPEC_F;
    if ((isR8(r) || flags) && port.mode == MODE_INDADDR) {
        emit({PREFIX_ED, flags ? 0x30 : op | reg(r) << 3});
        outrb(&port, 0);
    } else {
        aerr();
    }
}

void encodeMlt(int op) {
    operand(&e1);
    if (e1.mode == MODE_R16 && reg(e1) <= PAIR_SP)
        emit({PREFIX_ED, op | reg(e1) << 4});
    else
        aerr();
}

void encodeTst(int op) {
    operand(&e1);
    if (isR8(e1)) {
        emit({PREFIX_ED, op | reg(e1) << 3});
    } else if (e1.mode == MODE_INDHL) {
        emit({PREFIX_ED, 0x34});
    } else if (e1.mode == MODE_IMM) {
        emit({PREFIX_ED, 0x64});
        outrb(&e1, 0);
    } else {
        aerr();
    }
}

void encodeTstio(int op) {
    operand(&e1);
    if (e1.mode == MODE_IMM) {
        emit({PREFIX_ED, op});
        outrb(&e1, 0);
    } else {
        aerr();
    }
}

void encodeMulu(int op) {
    operand(&e1);
    if (!another()) {
        if (isR8(e1))
            emit({PREFIX_ED, op | reg(e1) << 3});
        else
            aerr();
        return;
    }
    operand(&e2);
    if (isA(e1) && isR8(e2))
        emit({PREFIX_ED, op | reg(e2) << 3});
    else if (isPair(e1, PAIR_HL) && e2.mode == MODE_R16 && reg(e2) <= PAIR_SP)
        emit({PREFIX_ED, (op + 2) | reg(e2) << 4});
    else
        aerr();
}

// ldd and ldi: the block moves, or on the Game Boy the loads through (hl)
// that step hl afterwards.
void encodeLoadStep(int op) {
    if (target != TARGET_DMG) {
        emit({PREFIX_ED, op});
        return;
    }
    operands();
    int base = op == 0xA8 ? 0x32 : 0x22;
    if (isA(e1) && e2.mode == MODE_INDHL)
        outab(base | 0x08);
    else if (e1.mode == MODE_INDHL && isA(e2))
        outab(base);
    else
        aerr();
}

void encodeLdh() {
    operands();
    if (e1.mode == MODE_INDADDR && isA(e2)) {
        outab(0xE0);
        outrb(&e1, 0);
    } else if (e1.mode == MODE_PORTC && isA(e2)) {
        outab(0xE2);
    } else if (isA(e1) && e2.mode == MODE_INDADDR) {
        outab(0xF0);
        outrb(&e2, 0);
    } else if (isA(e1) && e2.mode == MODE_PORTC) {
        outab(0xF2);
    } else {
        aerr();
    }
}

void encodeLda() {
    operands();
    if (e1.mode == MODE_R16 && e2.mode == MODE_INDSP && (reg(e1) == PAIR_SP || reg(e1) == PAIR_HL)) {
        outab(reg(e1) == PAIR_SP ? 0xE8 : 0xF8);
        outrb(&e2, 0);
    } else {
        aerr();
    }
}

void encodeLdhl(int op) {
    operands();
    if (isPair(e1, PAIR_SP) && e2.mode == MODE_IMM) {
        outab(op);
        outrb(&e2, 0);
    } else {
        aerr();
    }
}

// ld r,rlc d(ix) and the like, ld r,res b,d(ix) and ld r,set b,d(ix): the
// rotate or bit change of an indexed byte that also loads r. `which` is the
// LDOP number: the rotate, or 0x10 and 0x18 for res and set.
void loadCombined(int which) {
    int code = reg(e1);
    if (which >= 0x10) {
        struct expr bit;
        clrexpr(&bit);
        expr(&bit, 0);
        comma();
        operand(&e2);
        abscheck(&bit);
        if (bit.value < 0 || bit.value > 7) {
            aerr();
            return;
        }
        code += (bit.value + which) << 3;
    } else {
        operand(&e2);
        code += which << 3;
    }
    if (!indexed(e2.mode)) {
        aerr();
        return;
    }
    gixiy(e2.mode);
    outab(PREFIX_CB);
    outrb(&e2, 0);
    outab(code);
}

// ld ixh,... and the like: from a register other than h and l, from the
// other half of the same register, or an immediate. (hl) and d(ix) as
// source have no encoding: behind the prefix they would read as other
// instructions.
void loadHalf() {
    int prefix = e1.mode == MODE_IXHALF ? PREFIX_DD : PREFIX_FD;
    int op = 0x40 | reg(e1) << 3;
    bool source = (isR8(e2) && reg(e2) != REG_H && reg(e2) != REG_L) || e2.mode == e1.mode;
    if (source) {
        genop(prefix, op, &e2, 0);
    } else if (e2.mode == MODE_IMM) {
        emit({prefix, 0x06 | reg(e1) << 3});
        outrb(&e2, 0);
    } else {
        aerr();
    }
}

// The Game Boy's own loads, tried when no common form fits.
void loadGameBoy() {
    if (e1.mode == MODE_INDADDR && isPair(e2, PAIR_SP)) {
        outab(0x08);
        outrw(&e1, 0);
    } else if (e1.mode == MODE_INDADDR && isA(e2)) {
        outab(0xEA);
        outrw(&e1, 0);
    } else if (isA(e1) && e2.mode == MODE_INDADDR) {
        outab(0xFA);
        outrw(&e2, 0);
    } else if (isA(e1) && (e2.mode == MODE_INDIX || e2.mode == MODE_INDIY)) {
        outab(e2.mode == MODE_INDIX ? 0x3A : 0x2A);
    } else if ((e1.mode == MODE_INDIX || e1.mode == MODE_INDIY) && isA(e2)) {
        outab(e1.mode == MODE_INDIX ? 0x32 : 0x22);
    } else {
        aerr();
    }
}

// The loads through a memory operand (nn) of the Z80 family.
bool loadDirect() {
    if (e1.mode == MODE_R16 && e2.mode == MODE_INDADDR) {
        int rr = gixiy(reg(e1));
        if (rr == PAIR_HL)
            outab(0x2A);
        else
            emit({PREFIX_ED, 0x4B | rr << 4});
        outrw(&e2, 0);
    } else if (e1.mode == MODE_INDADDR && e2.mode == MODE_R16) {
        int rr = gixiy(reg(e2));
        if (rr == PAIR_HL)
            outab(0x22);
        else
            emit({PREFIX_ED, 0x43 | rr << 4});
        outrw(&e1, 0);
    } else if (isA(e1) && e2.mode == MODE_INDADDR) {
        outab(0x3A);
        outrw(&e2, 0);
    } else if (e1.mode == MODE_INDADDR && isA(e2)) {
        outab(0x32);
        outrw(&e1, 0);
    } else {
        return false;
    }
    return true;
}

// The loads between a and (bc) or (de).
struct AccumulatorLoad {
    bool toA;
    int mode;
    int opcode;
};

constexpr AccumulatorLoad accumulatorLoads[] = {
    {true, MODE_INDBC, 0x0A},
    {true, MODE_INDDE, 0x1A},
    {false, MODE_INDBC, 0x02},
    {false, MODE_INDDE, 0x12},
};

// ld: the forms are tried in this order, the first that fits decides.
void encodeLd(int op) {
    operand(&e1);
    comma();
    if ((target == TARGET_Z80 || target == TARGET_HD64180) && isR8(e1)) {
        if (int v = admode(LDOP)) {
            loadCombined(v & 0xFF);
            return;
        }
    }
    operand(&e2);
    if (isR8(e1)) {
        int r = reg(e1);
        bool fromHalf = e2.mode == MODE_IXHALF || e2.mode == MODE_IYHALF;
        if (!((r == REG_H || r == REG_L) && fromHalf)) {
            if (genop(0, op | r << 3, &e2, 0) == 0) return;
            if (e2.mode == MODE_IMM) {
                outab(0x06 | r << 3);
                outrb(&e2, 0);
                return;
            }
        }
    }
    if (e1.mode == MODE_IXHALF || e1.mode == MODE_IYHALF) {
        loadHalf();
        return;
    }
    if (e1.mode == MODE_R16 && e2.mode == MODE_IMM) {
        int rr = pair(e1);
        if (rr < 0) {
            aerr();
            return;
        }
        outab(0x01 | rr << 4);
        outrw(&e2, 0);
        return;
    }
    if (target != TARGET_DMG && loadDirect()) return;
    if (memoryHL(e1.mode) && (isR8(e2) || e2.mode == MODE_IMM)) {
        gixiy(e1.mode);
        outab(isR8(e2) ? 0x70 | reg(e2) : 0x36);
        if (indexed(e1.mode)) outrb(&e1, 0);
        if (e2.mode == MODE_IMM) outrb(&e2, 0);
        return;
    }
    bool iOrR1 = e1.mode == MODE_SPEC && (reg(e1) == SPEC_I || reg(e1) == SPEC_R);
    bool iOrR2 = e2.mode == MODE_SPEC && (reg(e2) == SPEC_I || reg(e2) == SPEC_R);
    if (iOrR1 && isA(e2)) {
        emit({PREFIX_ED, reg(e1)});
        return;
    }
    if (isA(e1) && iOrR2) {
        emit({PREFIX_ED, reg(e2) | 0x10});
        return;
    }
    if (isPair(e1, PAIR_SP) && e2.mode == MODE_R16 && gixiy(reg(e2)) == PAIR_HL) {
        outab(0xF9);
        return;
    }
    for (const AccumulatorLoad& l : accumulatorLoads) {
        const struct expr& a = l.toA ? e1 : e2;
        const struct expr& memory = l.toA ? e2 : e1;
        if (isA(a) && memory.mode == l.mode) {
            outab(l.opcode);
            return;
        }
    }
    if (target == TARGET_DMG)
        loadGameBoy();
    else
        aerr();
}

// On the Game Boy 0xD9 is "reti": "exx" is refused and "reti" becomes a
// one-byte instruction.
bool gameBoyEntry(int& type, int& op) {
    if (type == INS_INH && op == OP_EXX) return false;
    if (type == INS_INHED && op == OP_RETI_ED) {
        type = INS_INH;
        op = OP_RETI_GB;
    }
    return true;
}

}  // namespace

void minit() { target = TARGET_Z80; }

int comma() {
    if (getnb() != ',') qerr();
    return 1;
}

int mchpcr(struct expr* e) {
    if (!e->external && e->base == dot.area) return 1;
    if (is_abs(e)) {
        e->external = 1;
        e->base = &abssym;
    }
    return 0;
}

int gixiy(int v) {
    struct Index {
        int from;
        int prefix;
        int to;
    };
    static constexpr Index indexes[] = {
        {PAIR_IX, PREFIX_DD, PAIR_HL},
        {PAIR_IY, PREFIX_FD, PAIR_HL},
        {MODE_INDIX, PREFIX_DD, MODE_INDHL},
        {MODE_INDIY, PREFIX_FD, MODE_INDHL},
    };
    if (target == TARGET_DMG) return v;
    for (const Index& x : indexes)
        if (x.from == v) {
            outab(x.prefix);
            return x.to;
        }
    return v;
}

int genop(int prefix, int op, struct expr* e, int allow_imm) {
    int mode = e->mode;
    if (mode == MODE_R8) {
        prefixed(prefix);
        outab(op | reg(*e));
    } else if ((mode == MODE_IXHALF || mode == MODE_IYHALF) && prefix != PREFIX_CB) {
        int own = mode == MODE_IXHALF ? PREFIX_DD : PREFIX_FD;
        outab(own);
        if (prefix != own) prefixed(prefix);
        outab(op | reg(*e));
    } else if (mode == MODE_INDHL) {
        prefixed(prefix);
        outab(op | 6);
    } else if (indexed(mode)) {
        gixiy(mode);
        if (prefix) {
            outab(prefix);
            outrb(e, 0);
            outab(op | 6);
        } else {
            outab(op | 6);
            outrb(e, 0);
        }
    } else if (mode == MODE_IMM && allow_imm) {
        prefixed(prefix);
        outab(op | 0x46);
        outrb(e, 0);
    } else {
        return mode;
    }
    return 0;
}

void machine(mne* mp) {
    int type = mp->type;
    int op = mp->value;
    clrexpr(&e1);
    clrexpr(&e2);
    if ((target == TARGET_DMG && !gameBoyEntry(type, op)) || !accepted(type)) {
        // No instruction at all, as a keyword that is not in the table: its
        // operands are not read, and the rest of the line is ignored.
        err('o');
        while (*ip) ++ip;
        return;
    }
    switch (type) {
    case INS_SETZ80: target = TARGET_Z80; break;
    case INS_SETR800: target = TARGET_R800; break;
    case INS_SETHD64: target = TARGET_HD64180; break;
    case INS_SETDMG: target = TARGET_DMG; break;
    case INS_INH: outab(op); break;
    case INS_INHED:
    case INS_INHHD: emit({PREFIX_ED, op}); break;
    case INS_STOP: emit({op, 0x00}); break;
    case INS_LDD:
    case INS_LDI: encodeLoadStep(op); break;
    case INS_RET: encodeRet(); break;
    case INS_CALL: absoluteJump(op, condition()); break;
    case INS_JP: encodeJp(op); break;
    case INS_JR: encodeJr(op); break;
    case INS_DJNZ: branch(op); break;
    case INS_RST: encodeRst(op); break;
    case INS_IM: encodeIm(); break;
    case INS_PUSH: encodePush(op); break;
    case INS_EX: encodeEx(); break;
    case INS_INC:
    case INS_DEC: encodeIncDec(op); break;
    case INS_BIT: encodeBit(op); break;
    case INS_ROT:
    case INS_SLL:
    case INS_LOGIC:
    case INS_SUB: encodeAccumulator(type, op); break;
    case INS_ADD:
    case INS_ADC:
    case INS_SBC: encodeAdd(type, op); break;
    case INS_IN: encodeIn(op); break;
    case INS_OUT: encodeOut(op); break;
    case INS_IN0:
    case INS_OUT0: encodePort0(type, op); break;
    case INS_MLT: encodeMlt(op); break;
    case INS_TST: encodeTst(op); break;
    case INS_TSTIO: encodeTstio(op); break;
    case INS_MULU: encodeMulu(op); break;
    case INS_LDH: encodeLdh(); break;
    case INS_LDA: encodeLda(); break;
    case INS_LDHL: encodeLdhl(op); break;
    case INS_LD: encodeLd(op); break;
    }
}
