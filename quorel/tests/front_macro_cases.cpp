// Macros, repeat blocks and character constants with their closing quote,
// run as the real program: the listing of expansions, the object file, and
// every macro error as the whole outcome.
#include "front_support.h"

#include <gtest/gtest.h>

using kit::Case;

namespace {

// Runs macro sources through the assembler and compares listings, object records and error lines.
// Most cases go through program(), which builds a one-record object file from a size and a byte
// string, while the bios group spells out a full listing, object and tables for one larger source.
// src() and code() lay out listing rows in the same columns, so expected listings can be joined
// from them. A separate test at the end covers expansions that would grow without limit, where
// only the kind of ending is checked and not the exact output.
const std::string iMsg = "<i> .include file error or an .if/.endif mismatch";
const std::string mMsg = "<m> multiple definitions error";
const std::string nMsg = "<n> .macro, .rept, .irp or .irpc without .endm, or .endm or .mexit without one";
const std::string oMsg = "<o> .org in REL area or directive / mnemonic error";
const std::string qMsg = "<q> missing or improper operators, terminators, or delimiters";
const std::string uMsg = "<u> undefined symbol encountered during assembly";
const std::string xMsg = "<x> macro expansion nested too deep or too long";

struct At {
    int line;
    std::string message;
};

// x.asm assembled with -ox: its object file (one record of bytes) and errors.
Case program(std::string name, std::string source, std::string size, std::string bytes, std::vector<At> errors = {}) {
    // Errors must be given in the order they are reported, because they are joined into one text.
    std::string err;
    for (const At& e : errors) err += front::errorLine("x.asm", e.line, e.message);
    // Each byte in bytes needs a leading space, because the prefix ends right after the address.
    // Empty bytes mean no record at all. Output longer than one record has to carry the inner R
    // and T lines itself, as SelfCallingMacro does, and only the final R line is added here.
    std::string obj = front::objectHeader(size) + (bytes.empty() ? "" : "T 00 00" + bytes + "\nR 00 00 00 00\n");
    return front::assemble(std::move(name), {"-ox", "x"}, {{"x.asm", std::move(source)}}, {{"x.o", obj}}, err,
                           err.empty() ? 0 : 2);
}

// A listing line without bytes, and one with an address and bytes.
std::string src(int line, const std::string& text) {
    // The line number ends in column 31, whatever its number of digits.
    std::string n = std::to_string(line);
    return std::string(31 - n.size(), ' ') + n + " " + text + "\n";
}
std::string code(const std::string& addr, const std::string& bytes, int line, const std::string& text) {
    // Three spaces, the address and one more space take 8 columns, and the remaining 23 end the
    // number in column 31, as in src(). Bytes and number together must fit in those 23, or the
    // unsigned subtraction wraps.
    std::string n = std::to_string(line);
    return "   " + addr + " " + bytes + std::string(23 - bytes.size() - n.size(), ' ') + n + " " + text + "\n";
}

// Both calls leave out the second argument, so `?skip` receives a fresh label each time: ..1 in
// the listed call and ..2 in the one under .nomlist. Inserting a line shifts the numbers in
// biosListing, and changing an instruction shifts the addresses in the object and the tables.
const std::string biosSource =
    "\t.macro\tbios\taddr, ?skip\n"
    "\tcall\taddr\n"
    "\tjr\tnc,skip\n"
    "\thalt\n"
    "skip:\n"
    "\t.endm\n"
    "start:\tld\ta,#'2'\n"
    "1$:\tbios\t0x00A2\n"
    "\tjr\t1$\n"
    "\t.nomlist\n"
    "\tbios\t0x0005\n"
    "\t.mlist\n"
    "\t.rept\t2\n"
    "\t.db\t'x', 'y'+1\n"
    "\t.endm\n"
    "\t.irp\tr, bc, de\n"
    "\tpush\tr\n"
    "\t.endm\n";

// The fresh label ..1 is no scope of local labels: 1$ after the call is
// the one before it. The hidden expansion still ends the record at its
// label, as a listed one does.
const std::string biosListing =
    src(1, "\t.macro\tbios\taddr, ?skip") + src(2, "\tcall\taddr") + src(3, "\tjr\tnc,skip") + src(4, "\thalt") +
    src(5, "skip:") + src(6, "\t.endm") + code("0000", "3E 32", 7, "start:\tld\ta,#'2'") +
    code("0002", "", 8, "1$:\tbios\t0x00A2") + code("0002", "CD A2 00", 8, "\tcall\t0x00A2") +
    code("0005", "30 01", 8, "\tjr\tnc,..1") + code("0007", "76", 8, "\thalt") + "   0008" + src(8, "..1:").substr(7) +
    code("0008", "18 F8", 9, "\tjr\t1$") + src(10, "\t.nomlist") + code("000A", "", 11, "\tbios\t0x0005") +
    src(12, "\t.mlist") + "                    0002     13 \t.rept\t2\n" + src(14, "\t.db\t'x', 'y'+1") +
    src(15, "\t.endm") + code("0010", "78 7A", 15, "\t.db\t'x', 'y'+1") + code("0012", "78 7A", 15, "\t.db\t'x', 'y'+1") +
    src(16, "\t.irp\tr, bc, de") + src(17, "\tpush\tr") + src(18, "\t.endm") + code("0014", "C5", 18, "\tpush\tbc") +
    code("0015", "D5", 18, "\tpush\tde");

// The label line of each expansion closes the current record and leaves an empty one at its
// address, first at 08 and then at 10. The bytes between confirm the branches: `jr 1$` at 8 goes
// back from A to 2, which is F8, and `jr nc` at 5 skips the one-byte halt with 01.
const std::string biosObject = front::objectHeader("16") +
                               "T 00 00 3E 32 CD A2 00 30 01 76\nR 00 00 00 00\n"
                               "T 08 00\nR 00 00 00 00\n"
                               "T 08 00 18 F8 CD 05 00 30 01 76\nR 00 00 00 00\n"
                               "T 10 00\nR 00 00 00 00\n"
                               "T 10 00 78 7A 78 7A C5 D5\nR 00 00 00 00\n";

// Both fresh labels appear, although the second expansion is not listed, whereas the local label
// 1$ does not. They sort before .__.ABS. because a dot precedes an underscore in byte order.
const std::string biosTables =
    front::pageHeader(1, "", "Symbol Table") +
    "  0 ..1        0008 R   |   0 ..2        0010 R   |     .__.ABS.=  0000 G\n"
    "  0 start      0000 R\n" +
    front::pageHeader(2, "", "Area Table") + "   0 _CODE      size   16   flags 0\n";

// Arguments replace dummies as text, before the line is parsed. For `put ^/1, 4/` the delimiters
// keep the comma inside one argument, so v is `1, 4`, w is empty, and `.db v, w + v` emits 01 04
// 01 04.
std::vector<Case> cases() {
    // Several rows place a plain .db after the construct under test, to show that assembly goes on
    // normally: its byte would be missing if .mexit left its .if open or a bad header let its body
    // run on. In SelfCallingMacro the records hold 14 bytes each, so 32 ones and the closing 02
    // split as 14, 14 and 5, for a size of 21 in hex.
    return {
        front::assemble("ExpansionsListedLikeSourceLines", {"-lpo", "-x", "x"}, {{"x.asm", biosSource}},
                        {{"x.lst", biosListing + biosTables}, {"x.o", biosObject}}),
        // Without a listing, no listed label ends a record.
        front::assemble("ExpansionsWithoutListing", {"-o", "-x", "x"}, {{"x.asm", biosSource}},
                        {{"x.o", front::objectHeader("16") +
                                     "T 00 00 3E 32 CD A2 00 30 01 76 18 F8 CD 05 00 30\nR 00 00 00 00\n"
                                     "T 0E 00 01 76 78 7A 78 7A C5 D5\nR 00 00 00 00\n"}}),

        // With .nomlist an expanded line is listed only when it has an error.
        front::assemble("NomlistShowsExpandedErrors", {"-lp", "-x", "x"},
                        {{"x.asm", "\t.nomlist\n\t.macro\tm\n\t.db\t1\n\t.db\tnothing\n\t.endm\n\tm\n"}},
                        {{"x.lst", src(1, "\t.nomlist") + src(2, "\t.macro\tm") + src(3, "\t.db\t1") +
                                       src(4, "\t.db\tnothing") + src(5, "\t.endm") + code("0000", "", 6, "\tm") +
                                       "u" + code("0001", "00", 6, "\t.db\tnothing").substr(1) +
                                       front::pageHeader(1, "", "Symbol Table") +
                                       "    .__.ABS.=  0000 G   |     nothing    **** X\n" +
                                       front::pageHeader(2, "", "Area Table") +
                                       "   0 _CODE      size    2   flags 0\n"}},
                        front::errorLine("x.asm", 6, uMsg), 2),
        program("ArgumentsAsText", ".macro put v, w\n.db v, w + v\n.endm\nput 2, 3\nput ^/1, 4/\nput\n", "6",
                " 02 05 01 04 01 04", {{6, qMsg}}),
        program("NamesAnyCaseDummiesTooWithoutZ", ".macro Twice X\n.db x, X\n.endm\nTWICE 7\n", "2", " 07 07"),
        program("MacroCallsMacro",
                ".macro inner v\n.db v\n.endm\n.macro outer v\ninner v+1\ninner v+2\n.endm\nouter 1\n", "2", " 02 03"),
        program("MexitRestoresConditionals",
                ".macro m v\n.if v\n.db 1\n.mexit\n.endif\n.db 2\n.endm\nm 1\nm 0\n.db 3\n", "3", " 01 02 03"),
        program("IrpcCharacters", ".irpc c, MSX\n.db 'c'\n.endm\n", "3", " 4D 53 58"),
        program("ReptOfZeroAndAfterLabel", "lab: .rept 0\n.db 9\n.endm\n.rept 2\n.db 7\n.endm\n", "2", " 07 07"),
        program("MacroInFalseIfIsSkipped", ".if 0\n.macro m\n.db 1\n.endm\n.endif\nm\n", "0", "", {{6, oMsg}}),
        // Character constants with their closing quote.
        program("ClosingQuotes",
                "\tld a,#'2'\n\t.db 'a',  'b' , 'c';x\n\t.db ('d'), 'e'+1, ''', '\\''\n\t.db 'f'g\n", "A",
                " 3E 32 61 62 63 64 66 27 27 66", {{4, qMsg}}),

        // Errors.
        program("MacroDefinedTwice", ".macro m\n.db 1\n.endm\n.macro M\n.db 2\n.endm\nm\n", "1", " 01", {{4, mMsg}}),
        program("MacroNamedLikeKeyword", ".macro nop\n.db 2\n.endm\nnop\n", "1", " 00", {{1, mMsg}}),
        program("EndmWithoutMacro", ".db 1\n.endm\n.db 2\n", "2", " 01 02", {{2, nMsg}}),
        program("MexitOutsideMacro", ".mexit\n", "0", "", {{1, nMsg}}),
        program("MacroOpenAtEnd", ".db 1\n.macro m\n.db 2\n", "1", " 01", {{2, nMsg}}),
        program("TooManyArguments", ".macro m a\n.db a\n.endm\nm 1, 2\n", "0", "", {{4, qMsg}}),
        program("BadHeaderBodyStillSkipped", ".macro 9m\n.db 1\n.endm\n.irp x\n.db 2\n.endm\n.db 3\n", "1", " 03",
                {{1, qMsg}, {4, qMsg}}),
        program("IncludeInsideExpansion", ".macro m\n.include \"x\"\n.db 1\n.endm\nm\n", "1", " 01", {{5, iMsg}}),
        // A macro that calls itself ends at the nesting limit with one error;
        // the 32 expansions before it stand.
        program("SelfCallingMacro", ".macro r\n.db 1\nr\n.endm\nr\n.db 2\n",
                "21", " 01 01 01 01 01 01 01 01 01 01 01 01 01 01\nR 00 00 00 00\nT 0E 00 01 01 01 01 01 01 01 01 01 01 "
                "01 01 01 01\nR 00 00 00 00\nT 1C 00 01 01 01 01 02",
                {{5, xMsg}}),
        program("UndefinedInsideExpansion", ".macro m\n.db v\n.endm\n.db 1\nm\n", "2", " 01 00", {{5, uMsg}}),
    };
}

// An empty fixture, as each test takes its input and expectations from its Case.
class QuorelMacro : public testing::TestWithParam<Case> {};

TEST_P(QuorelMacro, WholeOutcome) { kit::checkCase("quorel", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Quorel, QuorelMacro, testing::ValuesIn(cases()), KIT_CASE_NAME);

// Runaway expansions end with an error, in bounded time, however they grow.
TEST(QuorelMacroRunaway, EndsWithAnError) {
    // Three ways to grow: a macro that calls itself twice, nested repeats asking for 3.6 billion
    // lines, and an argument that doubles at each level. A nesting limit alone would not stop the
    // first in time, since 32 levels of doubling still allow about four billion calls.
    for (const std::string source : {
             ".macro r\nr\nr\n.endm\nr\n",
             ".rept 60000\n.rept 60000\n.db 1\n.endm\n.endm\n",
             ".macro g x\n.db 0\ng ^/x x/\n.endm\ng 1\n",
         }) {
        kit::Run run;
        run.args = {"-ox", "x"};
        run.files = {{"x.asm", source}};
        // Only a bound against hanging: a run that exceeds it fails through timedOut, whatever
        // else it produced.
        run.timeoutSeconds = 60;
        kit::Result r = kit::runProgram("quorel", run);
        EXPECT_FALSE(r.timedOut) << source;
        EXPECT_EQ(r.status, 2) << source;
        // Looks for the message anywhere in the error text, because the line and the number of
        // reports may differ between the sources.
        EXPECT_NE(r.err.find(xMsg), std::string::npos) << source;
        // Keeps the reports from growing with the expansion: one error per expanded line would
        // soon pass 1000 bytes.
        EXPECT_LT(r.err.size(), 1000u) << source;
    }
}

}  // namespace
