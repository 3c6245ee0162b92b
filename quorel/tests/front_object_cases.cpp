// The object file: header, area and symbol records, text and relocation
// records with their splitting and flush points, in every radix.
#include "front_support.h"

#include <gtest/gtest.h>

using kit::Case;

namespace {

// The cases that expect this message also expect an object file, so a relocation error does not
// keep the object from being written.
const std::string rMsg = "<r> relocation error";

// Builds a case around a single source, x.asm, whose object x.o is always among the expected
// files. Further files, such as a listing, come in through moreWritten. The exit status is not
// given by the caller but follows from err: 0 when it is empty, 2 otherwise.
Case object(std::string name, std::vector<std::string> options, std::string source, std::string obj,
            std::string err = "", kit::Files moreWritten = {}) {
    // The source name goes after the options and without its extension, so a case passes only its
    // switches.
    options.push_back("x");
    kit::Files written = std::move(moreWritten);
    // The object is added after the other files, so an x.o entry in moreWritten would be replaced
    // by obj.
    written["x.o"] = std::move(obj);
    int status = err.empty() ? 0 : 2;
    return front::assemble(std::move(name), std::move(options), {{"x.asm", std::move(source)}}, written,
                           std::move(err), status);
}

// The line number counts from 1 in x.asm, the only source these cases have.
std::string errorAt(int line, const std::string& message) { return front::errorLine("x.asm", line, message); }

// In the hex cases a T line starts with its address, low byte first, followed by up to fourteen
// bytes. The R line starts with four bytes, the last two being the area's number, and then has
// four for each relocated field: mode, position in the T line counting the address, and the number
// of an area or symbol. In the first case ext + 2 gives 02 00 in the T line and 02 06 00 00 in the
// R line. After thirteen bytes a relocated word no longer fits, so it opens a record at 0D.
std::vector<Case> cases() {
    // Sizes and addresses can be worked out from the source. A .blkb 10 at address 1 leaves an
    // empty record at 1 and continues at 0B, for a size of C. The assignment . = . + 4 at address
    // 1 continues at 5. In EvenAndOdd the first .even moves 1 to 2, while .odd finds 3 already
    // odd, yet the byte after it still starts a new record. In the octal and decimal cases 0x1234
    // is stored as 0x34 and 0x12, printed as 064 022 and 052 018. The difference b - a is the
    // plain number 1 and needs no relocation entry.
    return {
        // Every relocated field takes two bytes of the T line and one of the
        // three entries of the R line.
        object("RelocatedBytesWordsAndExternals", {"-ox"},
               "\t.globl ext\nstart:\t.db start, >start, <start\n\t.dw start, ext, ext + 2\n",
               "XL\nH 1 areas 2 global symbols\nS ext Ref0000\nS .__.ABS. Def0000\nA _CODE size 9 flags 0\n"
               "T 00 00 00 00 00 00 00 00\nR 00 00 00 00 09 02 00 00 89 04 00 00 09 06 00 00\n"
               "T 03 00 00 00 00 00 02 00\nR 00 00 00 00 00 02 00 00 02 04 00 00 02 06 00 00\n"),
        object("FourteenBytesFillATextRecord", {"-ox"}, "\t.db 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n",
               front::objectHeader("F") +
                   "T 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E\nR 00 00 00 00\nT 0E 00 0F\nR 00 00 00 00\n"),
        object("RelocatedFieldNeedsTwoBytes", {"-ox"}, "a:\t.db 1,2,3,4,5,6,7,8,9,10,11,12,13\n\t.dw a\n",
               front::objectHeader("F") +
                   "T 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D\nR 00 00 00 00\n"
                   "T 0D 00 00 00\nR 00 00 00 00 00 02 00 00\n"),
        // A reservation ends the record at its start, with or without a listing.
        object("BlockEndsRecord", {"-ox"}, "\t.db 1\n\t.blkb 10\n\t.db 2\n",
               front::objectHeader("C") +
                   "T 00 00 01\nR 00 00 00 00\nT 01 00\nR 00 00 00 00\nT 0B 00 02\nR 00 00 00 00\n"),
        object("BlockEndsRecordWithListing", {"-lox"}, "\t.db 1\n\t.blkw 5\n\t.db 2\n",
               front::objectHeader("C") +
                   "T 00 00 01\nR 00 00 00 00\nT 01 00\nR 00 00 00 00\nT 0B 00 02\nR 00 00 00 00\n",
               "",
               {{"x.lst", front::pageHeader(1) + "   0000 01                    1 \t.db 1\n"
                                                 "   0001                       2 \t.blkw 5\n"
                                                 "   000B 02                    3 \t.db 2\n" +
                              front::emptyTables(2, "   C")}}),
        // A listed label line flushes the record; without a listing the
        // bytes around it share one record.
        object("LabelLineSharesRecordWithoutListing", {"-ox"}, "\t.db 1\nlab:\n\t.db 2\n",
               front::objectHeader("2") + "T 00 00 01 02\nR 00 00 00 00\n"),
        object("ListedLabelLineFlushes", {"-lox"}, "\t.db 1\nlab:\n\t.db 2\n",
               front::objectHeader("2") +
                   "T 00 00 01\nR 00 00 00 00\nT 01 00\nR 00 00 00 00\nT 01 00 02\nR 00 00 00 00\n",
               "",
               {{"x.lst", front::pageHeader(1) + "   0000 01                    1 \t.db 1\n"
                                                 "   0001                       2 lab:\n"
                                                 "   0001 02                    3 \t.db 2\n" +
                              front::pageHeader(2, "", "Symbol Table") +
                              "    .__.ABS.=  0000 G   |   0 lab        0001 R\n" +
                              front::pageHeader(3, "", "Area Table") + "   0 _CODE      size    2   flags 0\n"}}),
        object("AreasModuleAndGlobals", {"-ox"},
               "\t.module mymod\n\t.area DATA\nd1::\t.db 1\n\t.area _CODE\nc1::\t.db 2\n\t.area DATA\n\t.db 3\nx == 5\n",
               "XL\nH 2 areas 4 global symbols\nM mymod\nS x Def0005\nS .__.ABS. Def0000\n"
               "A _CODE size 1 flags 0\nS c1 Def0000\nA DATA size 2 flags 0\nS d1 Def0000\n"
               "T 00 00 01\nR 00 00 01 00\nT 00 00 02\nR 00 00 00 00\nT 01 00 03\nR 00 00 01 00\n"),
        object("AbsoluteAreaFlags", {"-ox"}, "\t.area A1 (ABS)\n\t.org 0x4000\n\t.db 1\n\t.area A2 (OVR, PAG)\n",
               "XL\nH 3 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 0 flags 0\n"
               "A A1 size 4001 flags C\nA A2 size 0 flags 14\nT 00 40 01\nR 00 00 01 00\n"),
        object("OctalObject", {"-oq"}, "\t.db 255\n\t.dw 0x1234\n",
               "QL\nH 1 areas 1 global symbols\nS .__.ABS. Def000000\nA _CODE size 3 flags 0\n"
               "T 000 000 377 064 022\nR 000 000 000 000\n"),
        object("DecimalObject", {"-od"}, "\t.db 255\n\t.dw 0x1234\n",
               "DL\nH 1 areas 1 global symbols\nS .__.ABS. Def00000\nA _CODE size 3 flags 0\n"
               "T 000 000 255 052 018\nR 000 000 000 000\n"),
        object("ByteSelectionAsWord", {"-ox"}, "lab:\t.dw >lab\n",
               front::objectHeader("2") + "T 00 00 00 00\nR 00 00 00 00 88 02 00 00\n", errorAt(1, rMsg)),
        object("SumOfLabelsKeepsLeftBase", {"-ox"}, "a:\t.dw a + a\n",
               front::objectHeader("2") + "T 00 00 00 00\nR 00 00 00 00 00 02 00 00\n", errorAt(1, rMsg)),
        object("DifferenceOfLabelsIsAbsolute", {"-ox"}, "a:\t.db 1\nb:\t.dw b - a\n",
               front::objectHeader("3") + "T 00 00 01 01 00\nR 00 00 00 00\n"),
        object("LabelsOfTwoAreas", {"-ox"}, "a:\n\t.area D\nb:\t.dw b - a\n",
               "XL\nH 2 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 0 flags 0\n"
               "A D size 2 flags 0\nT 00 00 00 00\nR 00 00 01 00 00 02 01 00\n",
               errorAt(3, rMsg)),
        // An external minus itself is absolute, and still an error.
        object("ExternalMinusItself", {"-ox"}, "\t.globl e\n\t.dw e - e\n",
               "XL\nH 1 areas 2 global symbols\nS e Ref0000\nS .__.ABS. Def0000\nA _CODE size 2 flags 0\n"
               "T 00 00 00 00\nR 00 00 00 00\n",
               errorAt(2, rMsg)),
        object("UndefinedMadeGlobal", {"-gox"}, "\t.dw undef\n",
               "XL\nH 1 areas 2 global symbols\nS undef Ref0000\nS .__.ABS. Def0000\nA _CODE size 2 flags 0\n"
               "T 00 00 00 00\nR 00 00 00 00 02 02 00 00\n"),
        object("AllSymbolsMadeGlobal", {"-aox"}, "lab:\t.db 1\nv = 3\n",
               "XL\nH 1 areas 3 global symbols\nS v Def0003\nS .__.ABS. Def0000\nA _CODE size 1 flags 0\n"
               "S lab Def0000\nT 00 00 01\nR 00 00 00 00\n"),
        object("DotAssignment", {"-ox"}, "\t.db 1\n. = . + 4\n\t.db 2\n",
               front::objectHeader("6") + "T 00 00 01\nR 00 00 00 00\nT 05 00 02\nR 00 00 00 00\n"),
        // A rejected assignment leaves the location counter where it was.
        object("RejectedDotAssignment", {"-ox"}, "\t.db 1\n. = 5\n\t.db 2\n",
               front::objectHeader("2") + "T 00 00 01\nR 00 00 00 00\nT 01 00 02\nR 00 00 00 00\n",
               errorAt(2, "<.> use \". = . + <arg>\" not \". = <arg>\"")),
        object("EvenAndOdd", {"-ox"}, "\t.db 1\n\t.even\n\t.db 2\n\t.odd\n\t.db 3\n\t.even\n\t.even\n",
               front::objectHeader("4") +
                   "T 00 00 01\nR 00 00 00 00\nT 02 00 02\nR 00 00 00 00\nT 03 00 03\nR 00 00 00 00\n"),
    };
}

// It adds nothing to the base class; a separate type is needed so that the cases below are tied to
// this suite alone.
class QuorelObject : public testing::TestWithParam<Case> {};

// The body runs once for each case and compares the complete outcome, so a change to any record's
// layout or flush point shows up in several cases at once.
TEST_P(QuorelObject, WholeOutcome) { kit::checkCase("quorel", GetParam()); }

// Googletest evaluates cases() when it is initialised from main, not during static initialisation,
// so rMsg is already constructed by then. The names it generates must be unique within the suite,
// so a new case needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Quorel, QuorelObject, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
