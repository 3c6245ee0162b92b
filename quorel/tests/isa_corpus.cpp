// Builds the differential corpus of isa_corpus.h from the register,
// condition and operand lists, so that every combination is written once.
#include "isa_corpus.h"

#include <cstdio>

namespace isa {

namespace {

// An operand in both syntaxes.
struct Operand {
    // The text as quorel reads it.
    std::string ours;
    // The text for the GNU assembler that must mean the same.
    std::string gnu;
};

using Operands = std::vector<Operand>;

// For operands spelled alike in both syntaxes.
Operands same(std::initializer_list<const char*> names) {
    Operands out;
    for (const char* n : names) out.push_back({n, n});
    return out;
}

std::string hex(int v) {
    char b[16];
    // The sign goes before the prefix because %X would print a negative number as its two's
    // complement: -128 becomes "-0x80", not "0xFFFFFF80". Zero gives "0x0".
    std::snprintf(b, sizeof b, v < 0 ? "-0x%X" : "0x%X", v < 0 ? -v : v);
    return b;
}

const Operands r8 = same({"b", "c", "d", "e", "h", "l", "a"});
// Without h and l, because the prefix that selects an index register half turns h and l in the
// same instruction into halves too.
const Operands r8NoHL = same({"b", "c", "d", "e", "a"});
const Operands pairs = same({"bc", "de", "hl", "sp"});
const Operands conditions = same({"nz", "z", "nc", "c", "po", "pe", "p", "m"});
// Also used for jr on the Z80 family, where relative jumps take just these four conditions.
const Operands gbConditions = same({"nz", "z", "nc", "c"});
const Operand hlMem{"(hl)", "(hl)"};
const Operand aReg{"a", "a"};

// Immediate bytes and words: "#n" here, plain n there.
Operands immediates(std::initializer_list<int> values) {
    Operands out;
    for (int v : values) out.push_back({"#" + hex(v), hex(v)});
    return out;
}
// 0xFF and -1 are two spellings of the same byte, and 0x7F and 0x80 lie on either side of the sign
// change.
const Operands imm8 = immediates({0, 0x12, 0x7F, 0x80, 0xFF, -1});
const Operands imm16 = immediates({0, 0x1234, 0xFFFF});

// Memory operands (nn) and ports (n), the same text on both sides.
Operands memory(std::initializer_list<int> values) {
    Operands out;
    for (int v : values) out.push_back({"(" + hex(v) + ")", "(" + hex(v) + ")"});
    return out;
}
const Operands addresses = memory({0, 0x1234, 0xFFFF});
const Operands ports = memory({0, 0x38, 0xFF});

// Indexed operands: d(ix) here, (ix+d) there, displacements of both signs
// and both ways of writing 0.
Operands indexed() {
    // Each register gives six entries in a fixed order: no displacement, then 0, 5, -3, 127 and
    // -128. rotateAndLoad() picks entries by position, so a change of order or number here changes
    // what it tests.
    Operands out;
    for (const char* x : {"ix", "iy"}) {
        std::string r = x;
        out.push_back({"(" + r + ")", "(" + r + ")"});
        // The sign is written apart from the digits for the GNU side: -3 gives "-3(ix)" and
        // "(ix-3)", and 0 gives "(ix+0)".
        for (int d : {0, 5, -3, 127, -128})
            out.push_back({std::to_string(d) + "(" + r + ")",
                           "(" + r + (d < 0 ? "-" : "+") + std::to_string(d < 0 ? -d : d) + ")"});
    }
    return out;
}
// Must stay above the lists built from it, since constants of one source file are initialised in
// the order they are defined.
const Operands idx = indexed();

Operands join(std::initializer_list<Operands> lists) {
    Operands out;
    for (const Operands& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
}

// The 8-bit operands of genop: registers, (hl) and the indexed forms.
const Operands r8Operands = join({r8, {hlMem}, idx});

// Collects forms in the order of the calls. Each method adds the two spellings of an instruction
// together, so they cannot get out of step.
class Builder {
public:
    std::vector<Form> forms;

    void inherent(std::initializer_list<const char*> names) {
        for (const char* n : names) forms.push_back({n, n});
    }
    // One operand: a form for each entry of the list.
    void one(const std::string& op, const Operands& a) {
        for (const Operand& x : a) forms.push_back({op + " " + x.ours, op + " " + x.gnu});
    }
    // Two operands: each entry of a with each entry of b, b changing fastest, so 7 registers by 6
    // immediates give 42 forms. Combinations the processor lacks must be kept out by splitting the
    // lists between calls.
    void two(const std::string& op, const Operands& a, const Operands& b) {
        for (const Operand& x : a)
            for (const Operand& y : b)
                forms.push_back({op + " " + x.ours + "," + y.ours, op + " " + x.gnu + "," + y.gnu});
    }
    void add(std::string ours, std::string gnu) { forms.push_back({std::move(ours), std::move(gnu)}); }
};

Operands bitNumbers() {
    Operands out;
    for (int b = 0; b < 8; ++b) out.push_back({std::to_string(b), std::to_string(b)});
    return out;
}

// The accumulator group, each form written both with and without "a,"
// here; the GNU assembler takes add, adc and sbc only with "a," and the
// others only without it, except sub on the Game Boy.
void accumulator(Builder& b, const Operands& operands, bool subWithA = false) {
    // Two forms for each operation and operand, so 26 operands give 8 * 26 * 2 = 416.
    for (const std::string op : {"add", "adc", "sbc", "sub", "and", "xor", "or", "cp"}) {
        bool withA = op == "add" || op == "adc" || op == "sbc" || (op == "sub" && subWithA);
        for (const Operand& x : operands) {
            // Both of our spellings share this one GNU text, which requires them to assemble to
            // the same bytes.
            std::string gnu = op + (withA ? " a," : " ") + x.gnu;
            b.add(op + " " + x.ours, gnu);
            b.add(op + " a," + x.ours, gnu);
        }
    }
}

// Relative branches to "." plus an offset: the ends of the range and a few
// between, forward and back.
void relative(Builder& b, const std::string& head) {
    // The displacement byte counts from the end of the two-byte instruction, so 129 encodes as 127
    // and -126 as -128, the two limits. Offset 0 encodes as -2.
    for (int k : {0, 2, 5, 129, -126, -1, 100}) {
        std::string off = k == 0 ? "" : (k < 0 ? "-" : "+") + std::to_string(k < 0 ? -k : k);
        // The current address is "." here and "$" for the GNU assembler. The head ends in a blank
        // or a comma, so the target follows directly.
        b.add(head + "." + off, head + "$" + off);
    }
}

// What the Z80, the HD64180 and the R800 share: the documented Z80.
std::vector<Form> documented() {
    Builder b;
    b.two("ld", r8, r8);
    // Memory stands on one side at a time in these two calls. Joining them into one product would
    // create "ld (hl),(hl)", which does not exist because its opcode is halt.
    b.two("ld", r8, join({{hlMem}, idx}));
    b.two("ld", join({{hlMem}, idx}), r8);
    b.two("ld", r8, imm8);
    b.two("ld", join({{hlMem}, idx}), immediates({0, 0x12, 0xFF}));
    b.inherent({"ld a,(bc)", "ld a,(de)", "ld (bc),a", "ld (de),a", "ld a,i", "ld a,r", "ld i,a", "ld r,a",
                "ld sp,hl", "ld sp,ix", "ld sp,iy"});
    b.two("ld", {aReg}, addresses);
    b.two("ld", addresses, {aReg});
    // Loads, inc and dec take ix and iy like the plain pairs, whereas push and pop have af in the
    // place of sp.
    const Operands widePairs = join({pairs, same({"ix", "iy"})});
    b.two("ld", widePairs, imm16);
    b.two("ld", widePairs, addresses);
    b.two("ld", addresses, widePairs);
    for (const char* op : {"push", "pop"}) b.one(op, same({"bc", "de", "hl", "af", "ix", "iy"}));
    b.inherent({"ex de,hl", "ex (sp),hl", "ex (sp),ix", "ex (sp),iy"});
    b.add("ex af,af'", "ex af,af'");
    // The form without the apostrophe is accepted here, and the GNU text is the same for both.
    b.add("ex af,af", "ex af,af'");
    b.inherent({"ccf", "cpl", "daa", "di", "ei", "exx", "nop", "halt", "rla", "rlca", "rra", "rrca", "scf"});
    b.inherent({"cpd", "cpdr", "cpi", "cpir", "ind", "indr", "ini", "inir", "ldd", "lddr", "ldi", "ldir",
                "neg", "otdr", "otir", "outd", "outi", "reti", "retn", "rld", "rrd"});
    accumulator(b, join({r8Operands, imm8}));
    b.two("add", same({"hl"}), pairs);
    b.two("adc", same({"hl"}), pairs);
    b.two("sbc", same({"hl"}), pairs);
    // The prefix replaces hl by the index register throughout, so ix can be added to itself but hl
    // cannot be added to it.
    b.two("add", same({"ix"}), same({"bc", "de", "ix", "sp"}));
    b.two("add", same({"iy"}), same({"bc", "de", "iy", "sp"}));
    for (const char* op : {"inc", "dec"}) {
        b.one(op, r8Operands);
        b.one(op, widePairs);
    }
    for (const char* op : {"rlc", "rrc", "rl", "rr", "sla", "sra", "srl"}) b.one(op, r8Operands);
    // 8 bits by 20 operands make 160 forms for each operation.
    for (const char* op : {"bit", "res", "set"}) b.two(op, bitNumbers(), r8Operands);
    b.one("jp", same({"0", "0x1234", "0xFFFF"}));
    b.two("jp", conditions, same({"0x1234"}));
    b.inherent({"jp (hl)", "jp (ix)", "jp (iy)"});
    b.one("call", same({"0", "0x1234", "0xFFFF"}));
    b.two("call", conditions, same({"0x1234"}));
    b.add("ret", "ret");
    b.one("ret", conditions);
    relative(b, "jr ");
    for (const Operand& c : gbConditions) relative(b, "jr " + c.ours + ",");
    relative(b, "djnz ");
    // The eight restart addresses, 0 to 0x38 in steps of 8.
    for (int v = 0; v <= 0x38; v += 8) b.add("rst " + hex(v), "rst " + hex(v));
    b.inherent({"im 0", "im 1", "im 2"});
    b.two("in", {aReg}, ports);
    b.two("in", r8, same({"(c)"}));
    b.two("out", ports, {aReg});
    b.two("out", same({"(c)"}), r8);
    return b.forms;
}

// The halves of the index registers.
std::vector<Form> halves() {
    Builder b;
    const Operands ixHalves = same({"ixh", "ixl"});
    const Operands iyHalves = same({"iyh", "iyl"});
    const Operands allHalves = join({ixHalves, iyHalves});
    b.two("ld", r8NoHL, allHalves);
    b.two("ld", allHalves, r8NoHL);
    // The ix and iy halves are kept apart because one prefix applies to the whole instruction, so
    // "ld ixh,iyl" has no encoding.
    b.two("ld", ixHalves, ixHalves);
    b.two("ld", iyHalves, iyHalves);
    b.two("ld", allHalves, imm8);
    for (const char* op : {"inc", "dec"}) b.one(op, allHalves);
    accumulator(b, allHalves);
    return b.forms;
}

// The undocumented port forms.
std::vector<Form> portForms() {
    return {{"in f,(c)", "in f,(c)"}, {"out (c),#0", "out (c),0"}};
}

// Shift left setting bit 0.
std::vector<Form> shiftLeftSet() {
    Builder b;
    // The same shift is named sll here and sli in the GNU syntax, so the names cannot go through
    // one().
    for (const Operand& x : r8Operands) b.add("sll " + x.ours, "sli " + x.gnu);
    return b.forms;
}

// The combined rotate-or-bit-change and load of an indexed operand.
std::vector<Form> rotateAndLoad() {
    Builder b;
    // 5(ix), 127(ix) and -3(iy): both prefixes and both signs.
    const Operands someIdx = {idx[2], idx[4], idx[9]};
    // Each register and operand gives 7 shifts, sll and 6 bit changes, so 7 * 3 * 14 = 294 forms.
    for (const Operand& r : r8)
        for (const Operand& x : someIdx) {
            // The register that receives the copy comes first here and last in the GNU syntax: "ld
            // b,rlc 5(ix)" against "rlc (ix+5),b".
            for (const char* op : {"rlc", "rrc", "rl", "rr", "sla", "sra", "srl"})
                b.add("ld " + r.ours + "," + op + " " + x.ours, std::string(op) + " " + x.gnu + "," + r.gnu);
            b.add("ld " + r.ours + ",sll " + x.ours, "sli " + x.gnu + "," + r.gnu);
            // The lowest, a middle and the highest bit stand for the eight. The bit instruction is
            // absent because it changes flags and has no result to load.
            for (int bit : {0, 3, 7})
                for (const char* op : {"res", "set"})
                    b.add("ld " + r.ours + "," + op + " " + std::to_string(bit) + "," + x.ours,
                          std::string(op) + " " + std::to_string(bit) + "," + x.gnu + "," + r.gnu);
        }
    return b.forms;
}

std::vector<Form> hd64180Extras() {
    // Holds just what the HD64180 adds; corpus() pairs it with the documented forms.
    Builder b;
    b.two("in0", r8, ports);
    b.two("out0", ports, r8);
    b.one("mlt", pairs);
    b.one("tst", join({r8, {hlMem}}));
    b.one("tst", immediates({0, 0x12, 0xFF}));
    b.one("tstio", immediates({0, 0x12, 0xFF}));
    b.inherent({"otdm", "otdmr", "otim", "otimr", "slp"});
    return b.forms;
}

std::vector<Form> r800Extras() {
    Builder b;
    b.two("muluw", same({"hl"}), same({"bc", "sp"}));
    return b.forms;
}

// Built separately from documented() because this processor lacks ix, iy and several Z80
// instructions and has others in their place.
std::vector<Form> gameBoy() {
    Builder b;
    b.two("ld", r8, join({r8, {hlMem}}));
    b.two("ld", {hlMem}, r8);
    b.two("ld", r8, imm8);
    b.two("ld", {hlMem}, immediates({0, 0x12, 0xFF}));
    b.inherent({"ld a,(bc)", "ld a,(de)", "ld (bc),a", "ld (de),a", "ld sp,hl"});
    b.inherent({"ld a,(hl+)", "ld a,(hl-)", "ld (hl+),a", "ld (hl-),a"});
    // Second spellings of the four loads above that step hl.
    b.inherent({"ldi a,(hl)", "ldi (hl),a", "ldd a,(hl)", "ldd (hl),a"});
    b.two("ld", {aReg}, addresses);
    b.two("ld", addresses, {aReg});
    // Of the pairs, sp alone can be stored at an address.
    b.two("ld", addresses, same({"sp"}));
    b.two("ld", pairs, imm16);
    for (const char* op : {"push", "pop"}) b.one(op, same({"bc", "de", "hl", "af"}));
    b.inherent({"ccf", "cpl", "daa", "di", "ei", "nop", "halt", "rla", "rlca", "rra", "rrca", "scf", "reti"});
    // The GNU assembler wants "sub a," for this processor, which the last argument selects.
    accumulator(b, join({r8, {hlMem}, imm8}), true);
    b.two("add", same({"hl"}), pairs);
    const Operands offsets = immediates({0, 5, 0x7F, -3, -128});
    b.two("add", same({"sp"}), offsets);
    b.two("ldhl", same({"sp"}), offsets);
    for (int d : {0, 5, 127, -3, -128}) {
        std::string ours = std::to_string(d) + "(sp)";
        // lda is written here as a load from an address relative to sp: "lda sp,5(sp)" must equal
        // "add sp,0x5", and "lda hl,5(sp)" must equal "ldhl sp,0x5".
        b.add("lda sp," + ours, "add sp," + hex(d));
        b.add("lda hl," + ours, "ldhl sp," + hex(d));
    }
    b.inherent({"lda hl,(sp)"});
    // inherent() stored the same text on both sides, so the GNU side of the form just added is
    // replaced. This must directly follow that call, because back() is the latest form.
    b.forms.back().gnu = "ldhl sp,0";
    for (const char* op : {"inc", "dec"}) {
        b.one(op, join({r8, {hlMem}}));
        b.one(op, pairs);
    }
    // swap takes the place that sll has on the Z80.
    for (const char* op : {"rlc", "rrc", "rl", "rr", "sla", "sra", "srl", "swap"}) b.one(op, join({r8, {hlMem}}));
    for (const char* op : {"bit", "res", "set"}) b.two(op, bitNumbers(), join({r8, {hlMem}}));
    b.one("jp", same({"0", "0x1234", "0xFFFF"}));
    b.two("jp", gbConditions, same({"0x1234"}));
    b.inherent({"jp (hl)"});
    b.one("call", same({"0", "0x1234", "0xFFFF"}));
    b.two("call", gbConditions, same({"0x1234"}));
    b.add("ret", "ret");
    b.one("ret", gbConditions);
    relative(b, "jr ");
    for (const Operand& c : gbConditions) relative(b, "jr " + c.ours + ",");
    for (int v = 0; v <= 0x38; v += 8) b.add("rst " + hex(v), "rst " + hex(v));
    b.two("ldh", ports, {aReg});
    b.two("ldh", {aReg}, ports);
    b.inherent({"ldh (c),a", "ldh a,(c)"});
    return b.forms;
}

// -march values: the Z80 with every undocumented extension, and the others.
const std::string z80Full = "z80+xyhl+infc+outc0+sli+xdcb";

}  // namespace

// Gives one entry for each instruction set: its name, the directive that selects it and groups of
// forms, each with the -march value of the GNU assembler it is compared under. One set can mix
// several -march values, as R800 does by taking its port forms from the full Z80.
std::vector<SetCorpus> corpus() {
    // Built once and copied into the three sets that share it.
    const std::vector<Form> base = documented();
    return {
        {"Z80", ".z80",
         {{z80Full, base}, {z80Full, halves()}, {z80Full, portForms()}, {z80Full, shiftLeftSet()},
          {z80Full, rotateAndLoad()}}},
        // The HD64180 has the Z80's undocumented forms here; the GNU assembler
        // refuses them for the Z180, so they are held against its Z80 bytes.
        {"HD64180", ".hd64",
         {{"z180", base}, {"z180", hd64180Extras()}, {z80Full, halves()}, {z80Full, portForms()},
          {z80Full, shiftLeftSet()}, {z80Full, rotateAndLoad()}}},
        {"R800", ".r800", {{"r800", base}, {"r800", halves()}, {"r800", r800Extras()}, {z80Full, portForms()}}},
        {"GameBoy", ".dmg", {{"gbz80", gameBoy()}}},
    };
}

}  // namespace isa
