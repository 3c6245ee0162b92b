// Statements: labels, local labels, assignments and every directive, seen
// through the object file and the error lines they produce.
#include "front_support.h"

#include <gtest/gtest.h>

using kit::Case;

namespace {

// Runs short assembler sources through quorel and states for each one the object file, the error
// lines and the exit status it must give. cases() builds the list with stmt(), which packs a
// source, the expected x.o and the expected errors into a Case, while code() and
// front::objectHeader() supply the object text that many cases share. The parameterised test at
// the end hands each Case to kit::checkCase. The message constants repeat the program's wording,
// so a change of wording there has to be made here as well.
const std::string dotMsg = "<.> use \". = . + <arg>\" not \". = <arg>\"";
// Expected for a second .else, for .else or .endif without an open .if, and for an .if nested too
// deep.
const std::string iMsg = "<i> .include file error or an .if/.endif mismatch";
// Covers labels defined twice and also an area reopened with options that contradict its first
// ones.
const std::string mMsg = "<m> multiple definitions error";
// Expected both for .org outside an absolute area and for a word that is no keyword.
const std::string oMsg = "<o> .org in REL area or directive / mnemonic error";
// Expected on the line of a label whose name gets another value further down, as in "a:" at 0
// followed by "a = 5".
const std::string pMsg = "<p> phase error: label location changing between passes 2 and 3";
const std::string qMsg = "<q> missing or improper operators, terminators, or delimiters";
// Also expected for an unknown area option such as FOO and for a local label number above 255.
const std::string uMsg = "<u> undefined symbol encountered during assembly";

// One error line of x.asm.
struct At {
    // Counted from 1, so the first line of the source is 1.
    int line;
    // The whole message with its letter in angle brackets, because errorLine() adds just the file,
    // the line number and "Error: ".
    std::string message;
};

// The errors are joined in the order given, so they must be listed as the program prints them, not
// sorted by line or letter. A case with other options has to pass an error list first, even an
// empty one, and its options must still ask for the object file, as "-zox" does.
Case stmt(std::string name, std::string source, std::string obj, std::vector<At> errors = {},
          std::vector<std::string> options = {"-ox"}) {
    // Stays empty when no errors are listed, and that is what selects status 0 below.
    std::string err;
    for (const At& e : errors) err += front::errorLine("x.asm", e.line, e.message);
    // The source name goes last, after the options, and without its extension, although the file
    // written for the run is x.asm.
    options.push_back("x");
    // err is copied rather than moved because err.empty() is read in the same call, and C++ does
    // not fix which argument is initialised first.
    return front::assemble(std::move(name), std::move(options), {{"x.asm", std::move(source)}}, {{"x.o", obj}}, err,
                           err.empty() ? 0 : 2);
}

// The object file of a program in _CODE only whose text is one record.
std::string code(const std::string& size, const std::string& bytes) {
    // The size is hexadecimal text and bytes must begin with a blank, since none is added after
    // the address. code("2", " 01 02") ends in "T 00 00 01 02" and "R 00 00 00 00", which means
    // address 0 and nothing to relocate. A program with a relocatable byte needs its records
    // written out instead.
    return front::objectHeader(size) + "T 00 00" + bytes + "\nR 00 00 00 00\n";
}

// A relocatable .db puts two bytes in the T record but counts as one in the area size. Its entry
// in the R record gives the position in the T record, counting the two address bytes. In
// LocalBeforeFirstLabel the record is 00 00 01 00 00, so the label's value starts at position 3
// and the entry reads 09 03 00 00, while the size is 2.
std::vector<Case> cases() {
    // In the .df cases the mantissa comes low byte first and is cut, not rounded. 3.0 is 0.75
    // times 2 to the power 2, giving 00 00 C0 and 64 + 2 = 42 hex; 0.1 is 0.8 times 2 to the power
    // -3, giving CC CC CC and 64 - 3 = 3D hex. In .ascis the last character carries bit 7, so "f"
    // turns from 66 into E6.
    return {
        // Strings.
        stmt("AsciiFamily", "\t.ascii \"ab\"\n\t.asciz /cd/\n\t.ascis 'ef'\n\t.ascis \"\"\n",
             code("7", " 61 62 63 64 00 65 E6")),
        stmt("AsciiEscapes", "\t.ascii \"\\101\\1012\\q\\\\\\n\"\n", code("6", " 41 41 32 71 5C 0A")),
        stmt("AsciiBit7Cleared", "\t.ascii \"\xE9\"\n", code("1", " 69")),
        stmt("AsciiCutByLineEnd", "\t.ascii \"abc\n", code("3", " 61 62 63"), {{1, qMsg}}),
        stmt("AscisCutByLineEnd", "\t.ascis \"ab\n", code("2", " 61 62"), {{1, qMsg}}),
        stmt("AsciiWithoutText", "\t.ascii\n", front::objectHeader("0"), {{1, qMsg}}),
        // Floating numbers: 24-bit mantissa, then 64 plus the exponent.
        stmt("FloatingNumbers", "\t.df 1.0, 3.0, 0.1\n", code("C", " 00 00 80 41 00 00 C0 42 CC CC CC 3D")),
        stmt("FloatingZeroAndEmpty", "\t.df 0\n\t.df\n", code("8", " 00 00 00 00 00 00 00 00")),
        stmt("FloatingSecondRun", "\t.df 1 .5\n", code("4", " 00 00 C0 41")),
        // After the comma the number text is empty; the "-" is then read as
        // the next statement.
        stmt("FloatingMinusEndsList", "\t.df 5, -1\n", code("8", " 00 00 A0 43 00 00 00 00"), {{1, qMsg}}),
        // Reservations.
        stmt("BlockSizes", "\t.ds 3\n\t.blkb 1\n\t.blkw 2\n",
             front::objectHeader("8") + "T 00 00\nR 00 00 00 00\nT 03 00\nR 00 00 00 00\nT 04 00\nR 00 00 00 00\n"),
        // Labels and assignments.
        stmt("SeveralStatementsOnALine", "a: b: x = 1 y = 2 .dw x, y, b - a\n", code("6", " 01 00 02 00 00 00")),
        stmt("ReassignmentHolds", "x = 1\n\t.db x\nx = 2\n\t.db x\n", code("2", " 01 02")),
        stmt("LabelDefinedTwice", "a:\t.db 1\na:\t.db 2\n", code("2", " 01 02"), {{1, mMsg}, {1, pMsg}, {2, mMsg}}),
        // The assignment's "m" is recorded in the first pass only; the label
        // then no longer matches its symbol.
        stmt("AssignmentToLabel", "a:\na = 5\n\t.db a\n", code("1", " 05"), {{1, pMsg}}),
        stmt("LabelNamedDot", ".:\t.db 1\n", code("1", " 01"), {{1, dotMsg}}),
        stmt("GlobalLabel", "\t.db 1\nlab::\n",
             "XL\nH 1 areas 2 global symbols\nS .__.ABS. Def0000\nA _CODE size 1 flags 0\nS lab Def0001\n"
             "T 00 00 01\nR 00 00 00 00\n"),
        stmt("GlobalAssignment", "v == 0x1234\n",
             "XL\nH 1 areas 2 global symbols\nS v Def1234\nS .__.ABS. Def0000\nA _CODE size 0 flags 0\n"),
        stmt("GloblList", "\t.globl b, a\n",
             "XL\nH 1 areas 3 global symbols\nS a Ref0000\nS b Ref0000\nS .__.ABS. Def0000\nA _CODE size 0 flags 0\n"),
        stmt("GloblNeedsName", "\t.globl 5\n", front::objectHeader("0"), {{1, qMsg}}),
        // Local labels belong to the scope of the last label.
        stmt("LocalLabelsPerScope", "a:\n1$:\t.db 1$\nb:\n1$:\t.db 1$\n",
             front::objectHeader("2") + "T 00 00 00 00 01 00\nR 00 00 00 00 09 02 00 00 09 04 00 00\n"),
        stmt("LocalForwardReference", "a:\t.db 1$\n1$:\n",
             front::objectHeader("1") + "T 00 00 01 00\nR 00 00 00 00 09 02 00 00\n"),
        stmt("LocalBeforeFirstLabel", "1$:\t.db 1\n\t.db 1$\n",
             front::objectHeader("2") + "T 00 00 01 00 00\nR 00 00 00 00 09 03 00 00\n"),
        stmt("LocalAbove255", "300$:\t.db 300$\n", front::objectHeader("1") + "T 00 00 00\nR 00 00 00 00\n",
             {{1, uMsg}}),
        stmt("LocalDefinedTwice", "1$:\t.db 1\n1$:\t.db 2\n", code("2", " 01 02"), {{1, pMsg}, {1, mMsg}, {2, mMsg}}),
        stmt("LocalWithoutColon", "1$\t.db 1\n", front::objectHeader("0"), {{1, qMsg}}),
        stmt("NumberAsStatement", "\t5\n", front::objectHeader("0"), {{1, qMsg}}),
        stmt("PunctuationAsStatement", "\t, .db 1\n", front::objectHeader("0"), {{1, qMsg}}),
        stmt("UnknownKeywordIgnoresLine", "\tfoo .db 1\n\t.db 2\n", code("1", " 02"), {{1, oMsg}}),
        stmt("KeywordsInAnyCase", "\t.BYTE 1\n\t.Db 2\n\t.area A (abs)\n",
             "XL\nH 2 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 2 flags 0\nA A size 0 flags C\n"
             "T 00 00 01 02\nR 00 00 00 00\n"),
        // Keywords and statement names are read with bit 7 cleared; a name
        // that only begins like a keyword, or goes on past the longest one,
        // is none.
        stmt("StatementNamesWithBit7", "\t.d\xE2 1\n\t\xAE\xE4w 2\nl\xE1" "b:\t.dw lab\nv\xE1l = 3\n\t.db val\n",
             front::objectHeader("6") + "T 00 00 01 02 00 03 00 03\nR 00 00 00 00 00 05 00 00\n"),
        stmt("KeywordLikeNames", "\t.dbx 1\n\t.d 1\n\t.include9\n\tabcdefghi\n\tABCDEFGH\n\t.db 2\n\t.even",
             code("2", " 02"), {{1, oMsg}, {2, oMsg}, {3, oMsg}, {4, oMsg}, {5, oMsg}}),
        // .org works in absolute areas only; elsewhere its operand becomes
        // the next statement.
        stmt("OrgOutsideAbsoluteArea", "\t.org 5\n", front::objectHeader("0"), {{1, oMsg}, {1, qMsg}}),
        stmt("ModuleNamedOnce", "\t.module first+1\n\t.module second\n",
             "XL\nH 1 areas 1 global symbols\nM first+1\nS .__.ABS. Def0000\nA _CODE size 0 flags 0\n"),
        // Areas.
        stmt("AreaReenteredKeepsCounter", "\t.area D\n\t.db 1\n\t.area _CODE\n\t.db 2\n\t.area d\n\t.db 3\n",
             "XL\nH 2 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 1 flags 0\nA D size 2 flags 0\n"
             "T 00 00 01\nR 00 00 01 00\nT 00 00 02\nR 00 00 00 00\nT 01 00 03\nR 00 00 01 00\n"),
        stmt("AreaOptionsContradict", "\t.area D (ABS)\n\t.area D\n\t.area D (REL)\n",
             "XL\nH 2 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 0 flags 0\nA D size 0 flags C\n",
             {{3, mMsg}}),
        stmt("AreaOptionUnknown", "\t.area D (FOO, PAG)\n",
             "XL\nH 2 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 0 flags 0\nA D size 0 flags 10\n",
             {{1, uMsg}}),
        stmt("AreaOptionsUnclosed", "\t.area D (ABS\n", front::objectHeader("0"), {{1, qMsg}}),
        stmt("AreaOptionAsStatement", "\tABS\n", front::objectHeader("0"), {{1, oMsg}}),
        // Conditional assembly.
        stmt("IfElse", "\t.if 0\n\t.db 1\n\t.else\n\t.db 2\n\t.endif\n\t.if 1\n\t.db 3\n\t.else\n\t.db 4\n\t.endif\n",
             code("2", " 02 03")),
        stmt("NestedIfInSkippedPartStaysSkipped",
             "\t.if 0\n\t.if 1\n\t.db 1\n\t.else\n\t.db 2\n\t.endif\n\t.else\n\t.db 3\n\t.endif\n", code("1", " 03")),
        stmt("SkippedLinesAreNotChecked", "\t.if 0\n@@@\nlab:\n1$:\n\tfoo\n\t.endif\n\t.db lab\n",
             code("1", " 00"), {{7, uMsg}}),
        stmt("SecondElse", "\t.if 1\n\t.db 1\n\t.else\n\t.db 2\n\t.else\n\t.db 3\n\t.endif\n\t.db 4\n",
             code("2", " 01 04"), {{5, iMsg}}),
        stmt("ElseWithoutIfSkipsTheRest", "\t.db 1\n\t.else\n\t.db 2\n", code("1", " 01"), {{2, iMsg}}),
        stmt("EndifWithoutIf", "\t.endif\n\t.db 1\n", code("1", " 01"), {{1, iMsg}}),
        stmt("IfTenDeep", [] {
            std::string s;
            for (int i = 0; i < 11; ++i) s += "\t.if 1\n";
            s += "\t.db 1\n";
            for (int i = 0; i < 11; ++i) s += "\t.endif\n";
            return s;
        }(), code("1", " 01"), {{11, iMsg}, {23, iMsg}}),
        stmt("IfRestOfLineIgnored", "\t.if 1 .db 9\n\t.db 1\n\t.endif .db 9\n", code("1", " 01")),
        // Radix.
        stmt("RadixBadLetter", "\t.radix z\n\t.db 10\n", code("1", " 0A"), {{1, qMsg}}),
        stmt("RadixLetterThenStatement", "\t.radix x .db 10\n", code("1", " 10")),
        // Symbol names fold case unless -z.
        stmt("NamesFoldCase", "Loop:\n\t.db LOOP, loop\n",
             front::objectHeader("2") + "T 00 00 00 00 00 00\nR 00 00 00 00 09 02 00 00 09 04 00 00\n"),
        stmt("NamesExactWithZ", "Loop:\n\t.db LOOP, loop\n", front::objectHeader("2") + "T 00 00 00 00\nR 00 00 00 00\n",
             {{2, uMsg}}, {"-zox"}),
        stmt("AbsSymbolExactWithZ", "\t.db .__.abs.\n", front::objectHeader("1") + "T 00 00 00\nR 00 00 00 00\n",
             {{1, uMsg}}, {"-zox"}),
        // Names are kept to 79 characters.
        stmt("LongNamesCut", std::string(100, 'n') + " = 1\n\t.db " + std::string(79, 'n') + "x\n",
             code("1", " 01")),
    };
}

// Holds no state of its own; a case carries everything its run needs.
class QuorelStatement : public testing::TestWithParam<Case> {};

TEST_P(QuorelStatement, WholeOutcome) { kit::checkCase("quorel", GetParam()); }

// ValuesIn copies the vector, so the temporary returned by cases() need not outlive this
// statement. A new case needs no more than an entry in that list.
INSTANTIATE_TEST_SUITE_P(Quorel, QuorelStatement, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
