// The five template tables, built at compile time: the irregular rows are
// written out, the regular ones come from the register and operation lists.
#include "mnemonics.h"

#include "hex_text.h"

#include <string_view>

namespace {

using std::string_view;

// Appends texts into a template. Every table is a constant expression, so
// running past the template's end is a compile error, and a text that leaves
// no room for its terminating NUL fails the check at the end of this file.
struct TextBuilder {
    // Filled with zeros at the start, so a shorter text is already NUL-ended and no operator has
    // to write the end.
    Template result{};
    int length = 0;
    constexpr TextBuilder& operator<<(string_view part) {
        for (char c : part) result.text[length++] = c;
        return *this;
    }
    constexpr TextBuilder& operator<<(char c) {
        result.text[length++] = c;
        return *this;
    }
};

constexpr Template make(string_view text) { return (TextBuilder{} << text).result; }

// The view ends at the first NUL and points into `t`, so the template must outlive it.
constexpr string_view textOf(const Template& t) { return string_view(t.text); }

// `text` with every `from` replaced by `to`.
constexpr Template replaceAll(string_view text, string_view from, string_view to) {
    // Replaced text is not scanned again, and `from` must not be empty or the loop would not move
    // on. "ADD HL,HL" with "HL" replaced by "I%" becomes "ADD I%,I%".
    TextBuilder out;
    for (size_t at = 0; at < text.size();) {
        if (text.substr(at, from.size()) == from) {
            out << to;
            at += from.size();
        } else {
            out << text[at++];
        }
    }
    return out.result;
}

// Register numbers 0 to 7 as the opcode bits give them.
constexpr string_view registers[8] = {"B", "C", "D", "E", "H", "L", "(HL)", "A"};
// The order is that of opcode bits 3 to 5. For 0x96 these are 2 and the low bits 6, which gives
// "SUB (HL)".
constexpr string_view arithmetic[8] = {"ADD", "ADC", "SUB", "SBC", "AND", "XOR", "OR", "CP"};
constexpr string_view shifts[8] = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLL", "SRL"};
// Picked by opcode bits 6 and 7, less one, since the value 0 there stands for the shifts.
constexpr string_view bitOperations[3] = {"BIT", "RES", "SET"};

// The position is the opcode, eight to a row. DAsm() replaces the marks: "*" and "_" take one
// byte, with and without a "#" before it, "@" a relative jump, "#" a 16-bit value with "#", and
// "~" and "$" one without. It fills a single operand mark for each template, so an entry must not
// hold two.
constexpr string_view unprefixedLow[64] = {
    "NOP",      "LD BC,#",   "LD (BC),A", "INC BC", "INC B",    "DEC B",    "LD B,*",    "RLCA",
    "EX AF,AF'", "ADD HL,BC", "LD A,(BC)", "DEC BC", "INC C",    "DEC C",    "LD C,*",    "RRCA",
    "DJNZ @",   "LD DE,#",   "LD (DE),A", "INC DE", "INC D",    "DEC D",    "LD D,*",    "RLA",
    "JR @",     "ADD HL,DE", "LD A,(DE)", "DEC DE", "INC E",    "DEC E",    "LD E,*",    "RRA",
    "JR NZ,@",  "LD HL,#",   "LD (~),HL", "INC HL", "INC H",    "DEC H",    "LD H,*",    "DAA",
    "JR Z,@",   "ADD HL,HL", "LD HL,(~)", "DEC HL", "INC L",    "DEC L",    "LD L,*",    "CPL",
    "JR NC,@",  "LD SP,#",   "LD (~),A",  "INC SP", "INC (HL)", "DEC (HL)", "LD (HL),*", "SCF",
    "JR C,@",   "ADD HL,SP", "LD A,(~)",  "DEC SP", "INC A",    "DEC A",    "LD A,*",    "CCF",
};

// The position is the opcode less 0xC0. The PFX entries hold the places of the prefix bytes, which
// DAsm() handles before it looks into this table.
constexpr string_view unprefixedHigh[64] = {
    "RET NZ", "POP BC",   "JP NZ,$", "JP $",       "CALL NZ,$", "PUSH BC", "ADD *", "RST 0x00",
    "RET Z",  "RET",      "JP Z,$",  "PFX-CB",     "CALL Z,$",  "CALL $",  "ADC *", "RST 0x08",
    "RET NC", "POP DE",   "JP NC,$", "OUT (_),A",  "CALL NC,$", "PUSH DE", "SUB *", "RST 0x10",
    "RET C",  "EXX",      "JP C,$",  "IN A,(_)",   "CALL C,$",  "PFX-DD",  "SBC *", "RST 0x18",
    "RET PO", "POP HL",   "JP PO,$", "EX (SP),HL", "CALL PO,$", "PUSH HL", "AND *", "RST 0x20",
    "RET PE", "JP (HL)",  "JP PE,$", "EX DE,HL",   "CALL PE,$", "PFX-ED",  "XOR *", "RST 0x28",
    "RET P",  "POP AF",   "JP P,$",  "DI",         "CALL P,$",  "PUSH AF", "OR *",  "RST 0x30",
    "RET M",  "LD SP,HL", "JP M,$",  "EI",         "CALL M,$",  "PFX-FD",  "CP *",  "RST 0x38",
};

constexpr TemplateTable buildMnemonics() {
    TemplateTable table{};
    for (int op = 0; op < 64; ++op) {
        table[op] = make(unprefixedLow[op]);
        table[0xC0 + op] = make(unprefixedHigh[op]);
    }
    // Bits 3 to 5 name the target and bits 0 to 2 the source: 0x78 gives 7 and 0, so "LD A,B".
    for (int op = 0x40; op < 0x80; ++op)
        table[op] = (TextBuilder{} << "LD " << registers[(op >> 3) & 7] << ',' << registers[op & 7]).result;
    // The loop above has just made this entry "LD (HL),(HL)", so HALT must be written after it.
    table[0x76] = make("HALT");
    for (int op = 0x80; op < 0xC0; ++op)
        table[op] = (TextBuilder{} << arithmetic[(op >> 3) & 7] << ' ' << registers[op & 7]).result;
    return table;
}

constexpr TemplateTable buildMnemonicsCB() {
    TemplateTable table{};
    for (int op = 0; op < 256; ++op) {
        TextBuilder text;
        // Below 0x40, op >> 3 is already 0 to 7. Above, the same three bits are the bit number:
        // 0x7E gives operation 1 - 1 = 0, bit 7 and register 6, so "BIT 7,(HL)".
        if (op < 0x40)
            text << shifts[op >> 3] << ' ';
        else
            text << bitOperations[(op >> 6) - 1] << ' ' << static_cast<char>('0' + ((op >> 3) & 7)) << ',';
        table[op] = (text << registers[op & 7]).result;
    }
    return table;
}

constexpr TemplateTable buildMnemonicsXCB(const TemplateTable& cb) {
    TemplateTable table{};
    // Only the (HL) forms change; "RLC B" stays as it is. "BIT 7,(HL)" becomes "BIT 7,^(I%)",
    // which DAsm() prints for IX and a displacement of 5 as "BIT 7,+0x05(IX)".
    for (int op = 0; op < 256; ++op) table[op] = replaceAll(textOf(cb[op]), "(HL)", "^(I%)");
    return table;
}

// `opcode` is the byte that follows 0xED and serves directly as the index into the table.
struct Listed {
    int opcode;
    string_view text;
};

// The ED instructions; every other byte after ED is listed as data.
constexpr Listed extended[] = {
    {0x40, "IN B,(C)"},  {0x41, "OUT (C),B"}, {0x42, "SBC HL,BC"}, {0x43, "LD (~),BC"}, {0x44, "NEG"},
    {0x45, "RETN"},      {0x46, "IM 0"},      {0x47, "LD I,A"},    {0x48, "IN C,(C)"},  {0x49, "OUT (C),C"},
    {0x4A, "ADC HL,BC"}, {0x4B, "LD BC,(~)"}, {0x4D, "RETI"},      {0x4F, "LD R,A"},    {0x50, "IN D,(C)"},
    {0x51, "OUT (C),D"}, {0x52, "SBC HL,DE"}, {0x53, "LD (~),DE"}, {0x56, "IM 1"},      {0x57, "LD A,I"},
    {0x58, "IN E,(C)"},  {0x59, "OUT (C),E"}, {0x5A, "ADC HL,DE"}, {0x5B, "LD DE,(~)"}, {0x5E, "IM 2"},
    {0x5F, "LD A,R"},    {0x60, "IN H,(C)"},  {0x61, "OUT (C),H"}, {0x62, "SBC HL,HL"}, {0x63, "LD (~),HL"},
    {0x67, "RRD"},       {0x68, "IN L,(C)"},  {0x69, "OUT (C),L"}, {0x6A, "ADC HL,HL"}, {0x6B, "LD HL,(~)"},
    {0x6F, "RLD"},       {0x70, "IN F,(C)"},  {0x72, "SBC HL,SP"}, {0x73, "LD (~),SP"}, {0x78, "IN A,(C)"},
    {0x79, "OUT (C),A"}, {0x7A, "ADC HL,SP"}, {0x7B, "LD SP,(~)"}, {0xA0, "LDI"},       {0xA1, "CPI"},
    {0xA2, "INI"},       {0xA3, "OUTI"},      {0xA8, "LDD"},       {0xA9, "CPD"},       {0xAA, "IND"},
    {0xAB, "OUTD"},      {0xB0, "LDIR"},      {0xB1, "CPIR"},      {0xB2, "INIR"},      {0xB3, "OTIR"},
    {0xB8, "LDDR"},      {0xB9, "CPDR"},      {0xBA, "INDR"},      {0xBB, "OTDR"},
};

constexpr TemplateTable buildMnemonicsED() {
    TemplateTable table{};
    for (int op = 0; op < 256; ++op) {
        // The two digits have no NUL after them, so the view below must be given its length.
        char digits[2] = {};
        putHex2(digits, static_cast<unsigned>(op));
        table[op] = (TextBuilder{} << ".DB 0xED,0x" << string_view(digits, 2)).result;
    }
    // Must follow the loop, which first fills all 256 entries with data lines such as ".DB
    // 0xED,0x00"; the known instructions then overwrite theirs.
    for (const Listed& entry : extended) table[entry.opcode] = make(entry.text);
    return table;
}

// Whether one of the operands (the comma-separated words after the
// mnemonic) is exactly `name`.
constexpr bool hasOperand(string_view text, string_view name) {
    // A text without a blank, such as "HALT", has no operands, so the H in its name does not
    // count.
    const size_t blank = text.find(' ');
    if (blank == string_view::npos) return false;
    for (string_view rest = text.substr(blank + 1);;) {
        const size_t comma = rest.find(',');
        // Whole words are compared: "LD H,*" has the operand "H", while "LD (~),HL" has not.
        // Without a comma, substr() takes all that is left.
        if (rest.substr(0, comma) == name) return true;
        if (comma == string_view::npos) return false;
        rest = rest.substr(comma + 1);
    }
}

// H and L operands become the index register's halves.
constexpr Template indexHalves(string_view text) {
    // The text must have an operand; the one caller makes sure with hasOperand(). "LD H,L" becomes
    // "LD I%H,I%L", which DAsm() prints as "LD IXH,IXL" after a 0xDD prefix.
    const size_t blank = text.find(' ');
    TextBuilder out;
    out << text.substr(0, blank + 1);
    for (string_view rest = text.substr(blank + 1);;) {
        const size_t comma = rest.find(',');
        const string_view operand = rest.substr(0, comma);
        out << (operand == "H" ? "I%H" : operand == "L" ? "I%L" : operand);
        if (comma == string_view::npos) return out.result;
        out << ',';
        rest = rest.substr(comma + 1);
    }
}

// The DD/FD page: every unprefixed instruction that uses HL, H, L or (HL),
// rewritten for the index register, plus the three that a prefix leaves alone.
constexpr TemplateTable buildMnemonicsXX(const TemplateTable& plain) {
    TemplateTable table{};
    // An opcode that matches no case keeps its empty template. DAsm() asks present() before it
    // uses an entry, and otherwise lists the prefix alone as a data byte.
    for (int op = 0; op < 256; ++op) {
        const string_view text = textOf(plain[op]);
        // The order of the cases matters. 0xE9 comes first because its "JP (HL)" would otherwise
        // gain a displacement. "(HL)" comes before "HL", which it contains, and before the halves,
        // so that "LD H,(HL)" becomes "LD H,^(I%)" and keeps its plain H.
        if (op == 0xE9)
            table[op] = make("JP (I%)");
        else if (text.find("(HL)") != string_view::npos)
            table[op] = replaceAll(text, "(HL)", "^(I%)");
        else if (text.find("HL") != string_view::npos)
            table[op] = replaceAll(text, "HL", "I%");
        else if (hasOperand(text, "H") || hasOperand(text, "L"))
            table[op] = indexHalves(text);
    }
    // These three texts hold neither "HL" nor an operand, so the loop leaves them empty and they
    // are set by hand.
    table[0x76] = make("HALT");
    table[0xED] = make("PFX-ED");
    table[0xCB] = make("PFX-CB");
    return table;
}

// Whether every text leaves its last character for the terminating NUL.
constexpr bool terminated(const TemplateTable& table) {
    // Unused characters are zero, so looking at the last one is enough.
    for (const Template& t : table)
        if (t.text[sizeof t.text - 1] != '\0') return false;
    return true;
}

}  // namespace

constexpr TemplateTable Mnemonics = buildMnemonics();
constexpr TemplateTable MnemonicsCB = buildMnemonicsCB();
constexpr TemplateTable MnemonicsED = buildMnemonicsED();
// Derived from the unprefixed table, as the next one is from the CB table; each source must be
// defined first.
constexpr TemplateTable MnemonicsXX = buildMnemonicsXX(Mnemonics);
constexpr TemplateTable MnemonicsXCB = buildMnemonicsXCB(MnemonicsCB);

// The derived tables need the check as well, since their texts can grow: "(HL)" has four
// characters, "^(I%)" five.
static_assert(terminated(Mnemonics) && terminated(MnemonicsCB) && terminated(MnemonicsED) &&
              terminated(MnemonicsXX) && terminated(MnemonicsXCB));
