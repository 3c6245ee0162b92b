// The listing: every line mode in each radix, continuation lines, error
// columns, page headers, relocation marks, and the symbol and area tables.
#include "front_support.h"

#include <gtest/gtest.h>

#include <cstdio>

using front::assemble;
using front::pageHeader;
using kit::Case;

namespace {

// Builds the exact listing, symbol file and object text expected from the assembler for a range of
// listing options. The radix cases read their source and expected listings from the data directory
// through data(), while the other cases are written inline or generated by small helpers. Helpers
// that make a source come with one that makes its listing or table, and the two must change
// together, since addresses, sizes and page numbers in the tables follow from the source. cases()
// joins these texts into Case values, which the parameterized test at the end runs one by one.
std::string data(const std::string& name) { return kit::readFile(kit::sourcePath("quorel/tests/data/" + name)); }

const std::string listingErrors =
    front::errorLine("listing.asm", 11, "<o> .org in REL area or directive / mnemonic error") +
    front::errorLine("listing.asm", 13, "<z> divide by zero or mod of zero error") +
    front::errorLine("listing.asm", 13, "<u> undefined symbol encountered during assembly") +
    front::errorLine("listing.asm", 13, "<r> relocation error");

// The letter selects both the option and the fixture: "q" runs with `-lq` and compares against
// listing_q.lst. The source is the same for each letter, and its errors make the expected status
// 2.
Case radixCase(const std::string& letter) {
    return assemble("EveryLineMode_" + letter, {"-l" + letter, "listing"}, {{"listing.asm", data("listing.asm")}},
                    {{"listing.lst", data("listing_" + letter + ".lst")}}, listingErrors, 2);
}

// 60 one-byte lines: the first page holds 56 of them, continuation lines
// count but never begin a page.
std::string longSource() {
    // Seven bytes are one more than a listing row holds, so this line produces the single
    // continuation row. Each later line emits its own number, which makes byte and line number
    // easy to match.
    std::string s = "\t.db 1,2,3,4,5,6,7\n";
    for (int i = 2; i <= 60; ++i) s += "\t.db " + std::to_string(i) + "\n";
    return s;
}

// The expected listing of longSource(), with or without page headers. Callers append the tables
// themselves and must pass the next page number: 3 after the two paginated pages, 1 when there are
// no headers.
std::string longListing(bool paginate) {
    std::string l = paginate ? pageHeader(1) : "";
    l += "   0000 01 02 03 04 05 06     1 \t.db 1,2,3,4,5,6,7\n        07\n";
    for (int i = 2; i <= 60; ++i) {
        if (paginate && i == 56) l += pageHeader(2);
        char row[64];
        std::snprintf(row, sizeof row, "   %04X %02X                %5d \t.db %d\n", i + 5, i, i, i);
        l += row;
    }
    return l;
}

// Label a is relocatable, so its low byte and its selected high byte both carry marks, while the
// constants 1 and 0x1234 stay unmarked on the same lines.
const std::string marksSource = "a:\t.db a, >a, 1\n\t.dw a, 0x1234\n";
// Three cases share these tables because each defines a at 0 and emits seven bytes: 3 + 4 in
// marksSource, and 4 + 3 in the string case. A source of another length needs its own tables.
const std::string marksTables = pageHeader(1, "", "Symbol Table") + "    .__.ABS.=  0000 G   |   0 a          0000 R\n" +
                                pageHeader(2, "", "Area Table") + "   0 _CODE      size    7   flags 0\n";

// Covers branches to an undefined global, to an absolute address and to a label in another area,
// in both directions. The return to _CODE continues at 6, after the three two-byte branches placed
// there before the switch.
const std::string pcrelSource =
    "\t.globl ext\n\tjr ext\n\tjr >ext\n\tjr 0x20\n\t.area other\nb:\tjr a\n\tdjnz >a\n"
    "\t.area _CODE\na:\tjr b\n\t.dw ext\n";
// The operand byte shows the target's offset in its own area and not a distance: `jr a` lists 06
// because a is at 0006 in _CODE.
const std::string pcrelListing =
    "                              1 \t.globl ext\n"
    "   0000 18p00                 2 \tjr ext\n"
    "   0002 18q00                 3 \tjr >ext\n"
    "   0004 18p20                 4 \tjr 0x20\n"
    "                              5 \t.area other\n"
    "   0000 18p06                 6 b:\tjr a\n"
    "   0002 10q00                 7 \tdjnz >a\n"
    "                              8 \t.area _CODE\n"
    "   0006 18p00                 9 a:\tjr b\n"
    "   0008r00s00                10 \t.dw ext\n";
// _CODE has size A: three branches up to 6, then `jr b` and the word for ext. The undefined ext
// has no value to print, so asterisks stand in its place.
const std::string pcrelTables =
    pageHeader(1, "", "Symbol Table") +
    "    .__.ABS.=  0000 G   |   0 a          0006 R   |   1 b          0000 R\n"
    "    ext        **** GX\n" +
    pageHeader(2, "", "Area Table") + "   0 _CODE      size    A   flags 0\n   1 other      size    4   flags 0\n";
// A branch takes three bytes in a T line, opcode and a two-byte operand, but advances the address
// by two, which is why the last T line starts at 06. Positions in the R lines count the two
// address bytes too, so the first operand is at 03. The `>` branches differ from the plain ones in
// the top bit, 8F against 0F and 8D against 0D. The last two bytes select a symbol or an area: `jr
// 0x20` names symbol 1, which is .__.ABS.
const std::string pcrelObject =
    "XL\nH 2 areas 2 global symbols\nS ext Ref0000\nS .__.ABS. Def0000\nA _CODE size A flags 0\n"
    "A other size 4 flags 0\n"
    "T 00 00 18 00 00 18 00 00 18 20 00\nR 00 00 00 00 0F 03 00 00 8F 06 00 00 0F 09 01 00\n"
    "T 00 00 18 06 00 10 06 00\nR 00 00 01 00 0D 03 00 00 8D 06 00 00\n"
    "T 06 00 18 00 00 00 00\nR 00 00 00 00 0D 03 01 00 02 05 00 00\n";

// Numbers start at 100 so that up to 900 names have the same width. Byte order of the names is
// then also numeric order, which symbolTable relies on.
std::string symbolRows(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "s" + std::to_string(100 + i) + " = " + std::to_string(i) + "\n";
    return s;
}

// One absolute assigned symbol of a wide symbol table.
std::string wideRow(const std::string& name, const std::string& value) {
    // The name must not exceed 60 characters, or the unsigned subtraction wraps. The value brings
    // its own flag column, so a plain symbol is passed with a trailing space, as in "0005 ".
    return "    " + name + std::string(60 - name.size(), ' ') + "=  " + value + "\n";
}

// The symbol table of symbolRows(count), three entries to a line.
std::string symbolTable(int count, bool paginate) {
    // The entry for .__.ABS. sorts first and takes the first column, which shifts symbol i to
    // column (i + 1) % 3.
    std::string t = pageHeader(1, "", "Symbol Table") + "    .__.ABS.=  0000 G   | ";
    // Counting from 5 and breaking after the row that finds 60 gives 56 rows a page. With 200
    // symbols there are 201 entries in 67 rows, so page 2 holds 11 and the area table is page 3.
    int lop = 5;
    int page = 1;
    for (int i = 0; i < count; ++i) {
        char entry[64];
        std::snprintf(entry, sizeof entry, "    s%-7d=  %04X ", 100 + i, i);
        t += entry;
        int position = (i + 1) % 3;
        if (position != 2) {
            // The separator goes only between entries, so the last symbol gets none when its row
            // is left incomplete.
            if (i != count - 1) t += "    | ";
            continue;
        }
        t += "\n";
        // Without pagination page stays at 1, which puts the area table on page 2.
        if (lop++ >= 60 && paginate) {
            t += pageHeader(++page, "", "Symbol Table");
            lop = 5;
        }
    }
    // Ends an incomplete row, or adds the empty line after a full one: with two symbols, .__.ABS.,
    // s100 and s101 fill the row and a blank line follows.
    t += "\n";
    return t + pageHeader(page + 1, "", "Area Table") + "   0 _CODE      size    0   flags 0\n";
}

// A .df line of 60 numbers generates 240 bytes; the listing shows the
// first 128 of them.
std::string manyBytesSource() {
    // No newline at the end, because the listing helper reuses this text as a source line and adds
    // its own.
    std::string s = "\t.df 0";
    for (int i = 1; i < 60; ++i) s += ",0";
    return s;
}

// Six bytes on the first row, 20 rows of six and a last row of two make 128. The area size beside
// it is still F0, all 240 bytes, since the limit affects only the listing.
std::string manyBytesListing() {
    std::string l = "   0000 00 00 00 00 00 00     1 " + manyBytesSource() + "\n";
    for (int i = 0; i < 20; ++i) l += "        00 00 00 00 00 00\n";
    return l + "        00 00\n";
}

std::vector<Case> cases() {
    // Several cases pin a cut: narrow tables keep 8 characters of a name, wide tables keep 40 of
    // an area name, and a title of 90 keeps 79. In the order case, capitals come before the
    // underscore and the underscore before small letters, so abcdefghZ precedes abcdefgh_x, which
    // precedes abcdefghi.
    return {
        radixCase("x"),
        radixCase("q"),
        radixCase("d"),
        assemble("RelocatableMarkedByGraveAccent", {"-lfp", "m"}, {{"m.asm", marksSource}},
                 {{"m.lst", "   0000`00`00 01              1 a:\t.db a, >a, 1\n"
                            "   0003`00`00 34 12           2 \t.dw a, 0x1234\n" +
                                marksTables}}),
        assemble("RelocatableMarkedByMode", {"-lffp", "m"}, {{"m.asm", marksSource}},
                 {{"m.lst", "   0000r00s00 01              1 a:\t.db a, >a, 1\n"
                            "   0003r00s00 34 12           2 \t.dw a, 0x1234\n" +
                                marksTables}}),
        // The bytes of a string, plain or escaped, carry blank marks, not
        // those of the line before.
        assemble("StringAfterRelocatableMarkedByMode", {"-lffp", "m"},
                 {{"m.asm", "a:\t.dw a, a\n\t.ascii \"x\\ny\"\n"}},
                 {{"m.lst", "   0000r00s00r00s00           1 a:\t.dw a, a\n"
                            "   0004 78 0A 79              2 \t.ascii \"x\\ny\"\n" +
                                marksTables}}),
        // Relative branches out of their area: "p" on the byte, "q" on a
        // selected high byte; the object file carries the same relocations.
        assemble("PcRelativeMarkedByMode", {"-lffop", "m"}, {{"m.asm", pcrelSource}},
                 {{"m.lst", pcrelListing + pcrelTables}, {"m.o", pcrelObject}}),
        assemble("ListingKeeps128BytesOfALine", {"-lp", "-x", "b"}, {{"b.asm", manyBytesSource() + "\n"}},
                 {{"b.lst", manyBytesListing() + front::emptyTables(1, "  F0")}}),
        assemble("PagesOf56Lines", {"-l", "-x", "p"}, {{"p.asm", longSource()}},
                 {{"p.lst", longListing(true) + front::emptyTables(3, "  42")}}),
        // Without pagination the tables still begin with their headers.
        assemble("NoPagination", {"-lp", "-x", "p"}, {{"p.asm", longSource()}},
                 {{"p.lst", longListing(false) + front::emptyTables(1, "  42")}}),
        assemble("WideSymbolTable", {"-lw", "-x", "w"},
                 {{"w.asm", "a_very_long_label_name_indeed:\t.db 1\n"
                            "\t.area a_very_long_area_name_that_goes_past_forty_chars\nshort = 2\n"}},
                 {{"w.lst", pageHeader(1) + "   0000 01                    1 a_very_long_label_name_indeed:\t.db 1\n"
                                            "                              2 \t.area "
                                            "a_very_long_area_name_that_goes_past_forty_chars\n"
                                            "                    0002      3 short = 2\n" +
                                pageHeader(2, "", "Symbol Table") + "    .__.ABS." + std::string(52, ' ') +
                                "=  0000 G\n  0 a_very_long_label_name_indeed" + std::string(31, ' ') +
                                "   0000 R\n    short" + std::string(55, ' ') + "=  0002 \n" +
                                pageHeader(3, "", "Area Table") + "   0 _CODE" + std::string(35, ' ') +
                                "   size    1   flags 0\n   1 a_very_long_area_name_that_goes_past_for"
                                "   size    0   flags 0\n"}}),
        assemble("NarrowTableCutsNames", {"-s", "-x", "n"}, {{"n.asm", "a_very_long_label_name:\n"}},
                 {{"n.sym", pageHeader(1, "", "Symbol Table") +
                                "    .__.ABS.=  0000 G   |   0 a_very_l   0000 R\n" +
                                pageHeader(2, "", "Area Table") + "   0 _CODE      size    0   flags 0\n"}}),
        // A table whose count is a multiple of three ends with an empty line.
        assemble("TableOfThree", {"-s", "-x", "t"}, {{"t.asm", symbolRows(2)}},
                 {{"t.sym", symbolTable(2, true)}}),
        assemble("SymbolTablePages", {"-s", "-x", "t"}, {{"t.asm", symbolRows(200)}},
                 {{"t.sym", symbolTable(200, true)}}),
        assemble("SymbolTableWithoutPages", {"-sp", "-x", "t"}, {{"t.asm", symbolRows(200)}},
                 {{"t.sym", symbolTable(200, false)}}),
        // The symbol file numbers its own pages; the listing then has no tables.
        assemble("SymbolFileApart", {"-ls", "-x", "t"}, {{"t.asm", "\t.title T\nx = 1\n"}},
                 {{"t.lst", pageHeader(1, "T") + "                              1 \t.title T\n"
                                                 "                    0001      2 x = 1\n"},
                  {"t.sym", pageHeader(1, "T", "Symbol Table") + "    .__.ABS.=  0000 G   |     x       =  0001 \n" +
                                pageHeader(2, "T", "Area Table") + "   0 _CODE      size    0   flags 0\n"}}),
        // Names alike in their first eight bytes are still in byte order.
        assemble("SymbolOrderPastEightBytes", {"-swz", "-x", "o"},
                 {{"o.asm", "abcdefghij = 1\nabcdefgh = 2\nabcdefghi = 3\nabcdefgA = 4\nABCDEFGHIJ = 5\n"
                            "abcdefgh_x = 6\nabcdefghZ = 7\n"}},
                 {{"o.sym", pageHeader(1, "", "Symbol Table") + wideRow(".__.ABS.", "0000 G") +
                                wideRow("ABCDEFGHIJ", "0005 ") + wideRow("abcdefgA", "0004 ") +
                                wideRow("abcdefgh", "0002 ") + wideRow("abcdefghZ", "0007 ") +
                                wideRow("abcdefgh_x", "0006 ") + wideRow("abcdefghi", "0003 ") +
                                wideRow("abcdefghij", "0001 ") + pageHeader(2, "", "Area Table") +
                                "   0 _CODE" + std::string(35, ' ') + "   size    0   flags 0\n"}}),
        assemble("TitleAndSubtitleCut", {"-s", "-x", "t"},
                 {{"t.asm", "\t.title " + std::string(90, 'T') + "\n\t.sbttl ignored ; by the table\n"}},
                 {{"t.sym", front::emptyTables(1, "   0", std::string(79, 'T'))}}),
    };
}

// Adds nothing to the googletest base, since the Case parameter holds all that a test needs.
class QuorelListing : public testing::TestWithParam<Case> {};

TEST_P(QuorelListing, WholeOutcome) { kit::checkCase("quorel", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Quorel, QuorelListing, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
