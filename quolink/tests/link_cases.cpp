// Whole-output cases: sources assembled by quorel (or objects written by
// hand for what the assembler never writes), linked, and every file written
// compared byte for byte.
#include "link_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quolink::LinkCase;

// Assembles to 15 bytes of _CODE, so with the base 4000 the sub of the other module lands at 400F.
// The jr sub at 400A counts from 400C and gets the offset 3; jr 1$ targets the next byte and gets
// 0. data1 has a single colon and stays out of the map and the symbol file.
const std::string mainSource =
    "\t.module main\n"
    "\t.globl sub, tbl2\n"
    "\t.area _CODE\n"
    "start::\tcall sub\n"
    "\tld hl,#data1\n"
    "\tld a,#<tbl2\n"
    "\tld a,#>tbl2\n"
    "\tjr sub\n"
    "\tjr 1$\n"
    "1$:\tret\n"
    "\t.area DATA\n"
    "data1:\t.dw start, sub, tbl2\n";

// Needs start from main while main needs sub and tbl2 from here, so neither module can be
// relocated until both have been read.
const std::string libSource =
    "\t.module lib\n"
    "\t.globl start\n"
    "\t.area _CODE\n"
    "sub::\tjp start\n"
    "\t.area DATA\n"
    "tbl2::\t.db <start, >start\n";

// Every relocation mode the assembler writes: words and bytes against an
// area and against a symbol, both byte selections, relative branches to an
// external symbol, to another area and to an absolute address.
const std::string modesSource =
    "\t.module modes\n"
    "\t.globl ext\n"
    "here:\t.dw there\n"
    "\t.dw ext+1\n"
    "\t.db <there, >there\n"
    "\t.db <ext, >ext\n"
    "\tjr ext\n"
    "\tjr there\n"
    "\tjr 0x4010\n"
    "\t.area DATA\n"
    "there:\t.db 0x55\n";

const std::string extSource =
    "\t.module ext\n"
    "\t.area DATA\n"
    "ext::\t.db 0xAA\n";

// The 14 bytes of _CODE put there at 400E and ext at 400F, so ext+1 is stored as 10 40. The
// branches count from 400A, 400C and 400E, which makes the distances to 400F, 400E and 4010 equal
// to 5, 2 and 2.
const std::string modesHex = ":104000000E4010400E400F4018051802180255AA25\n:00000001FF\n";
const std::string modesBin = kit::bytes({0x0E, 0x40, 0x10, 0x40, 0x0E, 0x40, 0x0F, 0x40, 0x18, 0x05, 0x18, 0x02, 0x18,
                                         0x02, 0x55, 0xAA});

// The flag goes to the assembler alone. The link arguments and the expected files are the same for
// each radix, so the radix of the objects must not show in the output.
LinkCase modesIn(const std::string& radix, const std::string& flag) {
    return {"EveryModeIn" + radix, {{"m", modesSource}, {"x", extSource}}, {},
            {"-a", "_CODE=4000", "-i", "m.ihx", "-b", "m.bin", "m", "x"},
            {"", "", 0, {{"m.ihx", modesHex}, {"m.bin", modesBin}}}, {flag}};
}

// One area of each kind in two modules: _CODE concatenated, OV overlaid
// (the larger part sets the size, the later module's byte lands on top), FIX
// absolute at the addresses of its .org lines, ZP paged.
const std::string kindsOne =
    "\t.module one\n"
    "\t.db 1, 2\n"
    "\t.area OV (OVR)\n"
    "\t.db 0x11, 0x12, 0x13\n"
    "\t.area FIX (ABS)\n"
    "\t.org 0x0100\n"
    "\t.db 0xA1, 0xA2\n"
    "\t.area ZP (PAG)\n"
    "zp1::\t.db 0xE1\n";

// The OV byte 0x21 replaces 0x11 of module one and leaves 0x12 and 0x13 in place. The FIX byte
// lies 16 addresses after the first .org, which leaves a gap to fill.
const std::string kindsTwo =
    "\t.module two\n"
    "\t.db 3\n"
    "\t.area OV (OVR)\n"
    "\t.db 0x21\n"
    "\t.area FIX (ABS)\n"
    "\t.org 0x0110\n"
    "\t.db 0xB1\n"
    "\t.area ZP (PAG)\n"
    "zp2::\t.db 0xE2, 0xE3\n";

std::string kindsBinary() {
    // Index 0 stands for 0100, the lowest address used, and the last byte is at 0302, hence 0x203
    // bytes. All start as the fill byte of -f 5a, so what the runs don't overwrite, such as 0102
    // to 010F, keeps it.
    std::string b(0x203, '\x5A');
    const std::pair<int, std::vector<int>> runs[] = {
        {0x000, {0xA1, 0xA2}}, {0x010, {0xB1}}, {0x100, {1, 2, 3, 0x21, 0x12, 0x13}}, {0x200, {0xE1, 0xE2, 0xE3}}};
    for (const auto& [at, bytes] : runs)
        for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = static_cast<char>(bytes[i]);
    return b;
}

// OV takes the larger of two parts that share the base 0203, whereas the parts of _CODE add up to
// 3. FIX reaches from 0100 to 0110, hence the size 0011, and has no rows for its modules.
const std::string kindsMap =
    "Areas\n"
    "  Name   Base  Size  Flags\n"
    "  _CODE  0200  0003  00 CON\n"
    "         0200  0002  one.o (module one)\n"
    "         0202  0001  two.o (module two)\n"
    "  OV     0203  0003  04 OVR\n"
    "         0203  0003  one.o (module one)\n"
    "         0203  0001  two.o (module two)\n"
    "  FIX    0100  0011  0C ABS\n"
    "  ZP     0300  0003  10 CON PAG\n"
    "         0300  0001  one.o (module one)\n"
    "         0301  0002  two.o (module two)\n"
    "\n"
    "Global symbols by name\n"
    "  Name  Value  Area   Module\n"
    "  zp1   0300   ZP     one.o (module one)\n"
    "  zp2   0301   ZP     two.o (module two)\n"
    "\n"
    "Global symbols by address\n"
    "  Value  Name  Area   Module\n"
    "  0300   zp1   ZP     one.o (module one)\n"
    "  0301   zp2   ZP     two.o (module two)\n";

// Written by hand: high byte first (XH), a PC-relative word, byte
// selections used as words, a byte relocated without a selection, a word
// relative to a symbol the module defines itself, and records of more than
// three entries.
const std::string handObject =
    "XH\n"
    "H 2 areas 2 global symbols\n"
    "S .__.ABS. Def0000\n"
    "A _CODE size 8 flags 0\n"
    "S top Def0007\n"
    "A OTHER size 4 flags 0\n"
    "T 00 00 00 00 00 07 00 07 00 07 C9\n"
    "R 00 00 00 00 04 02 00 01 08 04 00 00 88 06 00 00 01 08 00 00\n"
    "T 00 00 00 01 AB CD\n"
    "R 00 00 00 01 02 02 00 01\n";

// The hand-written object in octal (Q) or decimal (D): the same records
// with every number in that radix, bytes of three digits.
std::string inRadix(const std::string& hexObject, char tag) {
    const int radix = tag == 'Q' ? 8 : 10;
    // The do-while gives zero one digit, and width 0 means no padding. Comparing before
    // subtracting keeps a number longer than its width from wrapping round to a huge count of
    // zeros. C9 at width 3 becomes 311 in octal and 201 in decimal.
    auto number = [&](const std::string& hex, int width) {
        unsigned v = std::stoul(hex, nullptr, 16);
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + v % radix));
            v /= radix;
        } while (v);
        return std::string(width > static_cast<int>(digits.size()) ? width - digits.size() : 0, '0') + digits;
    };
    std::istringstream in(hexObject);
    std::string out, line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Each line must hold at least one word, since the first decides which of the others are
        // numbers.
        if (w[0] == "XH") {
            w[0] = std::string(1, tag) + "H";
        } else if (w[0] == "H") {
            w[1] = number(w[1], 0);
            w[3] = number(w[3], 0);
        } else if (w[0] == "A") {
            w[3] = number(w[3], 0);
            w[5] = number(w[5], 0);
        } else if (w[0] == "S") {
            // Keeps Def and pads to the width of the largest 16-bit value, 177777 or 65535, so
            // Def0007 becomes Def000007 in octal and Def00007 in decimal.
            w[2] = w[2].substr(0, 3) + number(w[2].substr(3), tag == 'Q' ? 6 : 5);
        } else {
            for (size_t i = 1; i < w.size(); ++i) w[i] = number(w[i], 3);
        }
        for (size_t i = 0; i < w.size(); ++i) out += (i ? " " : "") + w[i];
        out += "\n";
    }
    return out;
}

// With _CODE at 1000, top is 1007 and OTHER starts at 1008. The PC-relative word is 1008 less
// 1002, or 00 06; the low and high bytes of 1007 give the words 00 07 and 00 10. The byte
// relocation turns the two object bytes 00 07 into the single byte 07, so nine bytes of the T
// record fill the eight of _CODE. In OTHER, top plus 1 gives 10 08.
const std::string handBinary =
    kit::bytes({0x00, 0x06, 0x00, 0x07, 0x00, 0x10, 0x07, 0xC9, 0x10, 0x08, 0xAB, 0xCD});

// Has no sources, so the object reaches the linker as written. With -b and no -i, h.bin is the
// only file expected.
LinkCase handWritten(const std::string& name, const std::string& object) {
    return {name, {}, {{"h.o", object}}, {"-a", "_CODE=1000", "-b", "h.bin", "h"}, {"", "", 0, {{"h.bin", handBinary}}}, {}};
}

// Without a .module line the map shows g.o alone. The two externals get their values from -g,
// where 98 is read as hexadecimal even without 0x.
const std::string globalsSource =
    "\t.globl VALUE, PORT\n"
    "\tld hl,#VALUE\n"
    "\tld a,#PORT\n"
    "\t.area DATA\n"
    "table::\t.dw VALUE\n";

// Between them the cases pass -a and -g both joined to their value and apart from it, and name
// objects with and without .o. With neither -i nor -b, the output is a .ihx file named after the
// first object and put beside it, as in src/prog.ihx. A bare -a0x4000 places _CODE, and DATA
// follows at its end, 4012.
std::vector<LinkCase> cases() {
    return {
        {"TwoModulesEveryOutput",
         {{"a", mainSource}, {"b", libSource}},
         {},
         {"-m", "ab.map", "-y", "ab.sym", "-b", "ab.bin", "-i", "ab.ihx", "-a0x4000", "a", "b"},
         {"", "", 0,
          {{"ab.ihx",
            ":10400000CD0F402112403E183E4018031800C9C38E\n"
            ":0A401000004000400F40184000403F\n"
            ":00000001FF\n"},
           {"ab.bin", kit::bytes({0xCD, 0x0F, 0x40, 0x21, 0x12, 0x40, 0x3E, 0x18, 0x3E, 0x40, 0x18, 0x03, 0x18,
                                  0x00, 0xC9, 0xC3, 0x00, 0x40, 0x00, 0x40, 0x0F, 0x40, 0x18, 0x40, 0x00, 0x40})},
           {"ab.map",
            "Areas\n"
            "  Name   Base  Size  Flags\n"
            "  _CODE  4000  0012  00 CON\n"
            "         4000  000F  a.o (module main)\n"
            "         400F  0003  b.o (module lib)\n"
            "  DATA   4012  0008  00 CON\n"
            "         4012  0006  a.o (module main)\n"
            "         4018  0002  b.o (module lib)\n"
            "\n"
            "Global symbols by name\n"
            "  Name   Value  Area   Module\n"
            "  start  4000   _CODE  a.o (module main)\n"
            "  sub    400F   _CODE  b.o (module lib)\n"
            "  tbl2   4018   DATA   b.o (module lib)\n"
            "\n"
            "Global symbols by address\n"
            "  Value  Name   Area   Module\n"
            "  4000   start  _CODE  a.o (module main)\n"
            "  400F   sub    _CODE  b.o (module lib)\n"
            "  4018   tbl2   DATA   b.o (module lib)\n"},
           {"ab.sym", "00:4000 start\n00:400F sub\n00:4018 tbl2\n"}}},
         {}},
        modesIn("Hexadecimal", "-x"),
        modesIn("Octal", "-q"),
        modesIn("Decimal", "-d"),
        {"EveryAreaKind",
         {{"one", kindsOne}, {"two", kindsTwo}},
         {},
         {"-a", "_CODE=0200", "-aZP=0x300", "-f", "5a", "-b", "k.bin", "-m", "k.map", "-i", "k.ihx", "one", "two.o"},
         {"", "", 0,
          {{"k.bin", kindsBinary()},
           {"k.map", kindsMap},
           {"k.ihx",
            ":02010000A1A2BA\n"
            ":01011000B13D\n"
            ":06020000010203211213AC\n"
            ":03030000E1E2E354\n"
            ":00000001FF\n"}}},
         {}},
        handWritten("HandWrittenModes", handObject),
        handWritten("HandWrittenModesInOctal", inRadix(handObject, 'Q')),
        handWritten("HandWrittenModesInDecimal", inRadix(handObject, 'D')),
        {"GlobalsFromTheCommandLineAndDefaultName",
         {{"g", globalsSource}},
         {},
         {"-gVALUE=0x1234", "-g", "PORT=98", "-y", "g.sym", "-m", "g.map", "g"},
         {"", "", 0,
          {{"g.ihx", ":070000002134123E98341276\n:00000001FF\n"},
           {"g.sym", "00:0005 table\n00:0098 PORT\n00:1234 VALUE\n"},
           {"g.map",
            "Areas\n"
            "  Name   Base  Size  Flags\n"
            "  _CODE  0000  0005  00 CON\n"
            "         0000  0005  g.o\n"
            "  DATA   0005  0002  00 CON\n"
            "         0005  0002  g.o\n"
            "\n"
            "Global symbols by name\n"
            "  Name   Value  Area   Module\n"
            "  PORT   0098   -      -g\n"
            "  VALUE  1234   -      -g\n"
            "  table  0005   DATA   g.o\n"
            "\n"
            "Global symbols by address\n"
            "  Value  Name   Area   Module\n"
            "  0005   table  DATA   g.o\n"
            "  0098   PORT   -      -g\n"
            "  1234   VALUE  -      -g\n"}}},
         {}},
        {"DefaultNameBesideTheFirstObject",
         {{"src/prog", "\tnop\n"}, {"lib", "\thalt\n"}},
         {},
         {"src/prog", "lib.o"},
         {"", "", 0, {{"src/prog.ihx", ":02000000007688\n:00000001FF\n"}}},
         {}},
    };
}

class LinkCases : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkCases, WholeOutput) { quolink::checkLink(GetParam()); }

// The name of a case becomes part of its test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Quolink, LinkCases, testing::ValuesIn(cases()), LINK_CASE_NAME);

}  // namespace
