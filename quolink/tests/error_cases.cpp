// Every error: its message, its exit status, and no output file left
// behind (each case asks for outputs that must not appear).
#include "link_support.h"

#include <gtest/gtest.h>

namespace {

using quolink::LinkCase;
using quolink::usage;

// Status 2 is the default because link errors and malformed objects both end in it; usage errors
// pass 1, files that cannot be read or written pass 3. The empty braces at the end stand for no
// output files.
kit::Expected failing(const std::string& err, int status = 2) { return {"", err, status, {}}; }

// A valid one-byte module. Cases that need a good object use it, so that the failure can only come
// from the options or the files named beside it.
const std::string plain = "\t.module plain\nstart::\tnop\n";

// These runs end in quolinkMain before readObjects is called, so no object is opened. The usage
// text follows the message, if there is one, and the status is 1.
std::vector<LinkCase> usageCases() {
    // Builds a case whose options are wrong while an object is named. With an empty message it
    // would expect the usage text alone.
    auto bad = [](const std::string& name, std::vector<std::string> args, const std::string& message) {
        // Without an object quolinkMain would print the usage text in any event. The object goes
        // last, so an option lacking its value would take "p" as that value; MissingValue is
        // therefore written out without this helper.
        args.push_back("p");
        return LinkCase{name, {{"p", plain}}, {}, args,
                        failing((message.empty() ? "" : "quolink: " + message + "\n") + usage, 1), {}};
    };
    // The first two cases expect no message, since the options parse well and only the list of
    // objects is empty. OneFileForTwoOutputs is caught by the set of names in quolinkMain, after
    // parsing. CodeTwice shows that a bare address after -a counts as _CODE: "4000" and then
    // "_CODE=4000" give that area twice. A bare 10000 has five digits and is answered as a missing
    // assignment, not as a value that is too large.
    return {
        {"NoObject", {}, {}, {}, failing(usage, 1), {}},
        {"OptionsOnly", {}, {}, {"-f", "00"}, failing(usage, 1), {}},
        bad("UnknownOption", {"-z"}, "unknown option -z"),
        bad("LoneDash", {"-"}, "unknown option -"),
        {"MissingValue", {}, {}, {"-i"}, failing("quolink: option -i needs a value\n" + usage, 1), {}},
        bad("OptionTwice", {"-i", "x.ihx", "-ix.hex"}, "option -i is given twice"),
        bad("OneFileForTwoOutputs", {"-i", "x", "-b", "x"}, "x is named for two outputs"),
        bad("AddressTooLarge", {"-a", "_CODE=12345"}, "-a _CODE=12345: the value is no hexadecimal number up to FFFF"),
        bad("AddressNotHex", {"-a_CODE=0xG"}, "-a _CODE=0xG: the value is no hexadecimal number up to FFFF"),
        bad("AddressMissing", {"-a", "_CODE="}, "-a _CODE=: the value is no hexadecimal number up to FFFF"),
        bad("NoAssignment", {"-g", "FOO"}, "-g FOO: expected NAME=VALUE"),
        bad("NoName", {"-g", "=5"}, "-g =5: expected NAME=VALUE"),
        bad("AreaTwice", {"-a", "D=1", "-a", "D=2"}, "-a D=2: D is given twice"),
        bad("CodeTwice", {"-a", "4000", "-a", "_CODE=4000"}, "-a _CODE=4000: _CODE is given twice"),
        bad("AddressAloneTooLarge", {"-a10000"}, "-a 10000: expected NAME=VALUE"),
        bad("FillTooLarge", {"-f", "100"}, "-f 100: the fill byte is no hexadecimal number up to FF"),
    };
}

// In each case the first list holds assembler sources and the second holds files put in place as
// they are, such as a ready object or rom/keep, which makes rom a directory. Status 3 marks a file
// that could not be read or written, status 2 an error found by a link stage. A stage that reports
// errors stops the run, so a case sees the messages of one stage only.
std::vector<LinkCase> linkCases() {
    // The 200 bytes before the label put it out of reach. In BranchOutOfRange the two-byte jr of
    // near takes 0000-0001, so far lies at 2 + 200 = 202 (00CA). The branch counts from 0002, the
    // address after its operand, which gives the distance 200, above 127.
    const std::string far = "\t.module far\n\t.ds 200\nfar::\tret\n";
    // The addresses in the messages follow from placement. In DefinedTwice d1 fills 0000, d2
    // starts at 0001, and its dup after a nop is 0002. AbsoluteAreaOverWritesCode has code at
    // 4000-4002 and FIX at 4001-4004, which share 4001-4002. AreaPastFFFF ends at FFFE + 3 =
    // 10001, above the limit of 10000. The paged area runs from 00F8 to 0107 and so touches two
    // pages. In CannotCreateTheLastOutput two temporaries are already written when the third
    // fails, so they must be removed again.
    return {
        {"CannotRead", {}, {}, {"-i", "x.ihx", "missing"},
         failing("quolink: cannot read missing.o: No such file or directory\n", 3), {}},
        {"CannotReadOneOfTwo", {{"p", plain}}, {}, {"p", "gone.rel"},
         failing("quolink: cannot read gone.rel: No such file or directory\n", 3), {}},
        {"CannotCreateTheHexFile", {{"p", plain}}, {}, {"-m", "p.map", "-i", "no/such/dir.ihx", "p"},
         failing("quolink: cannot create no/such/dir.ihx: No such file or directory\n", 3), {}},
        {"CannotCreateTheLastOutput", {{"p", plain}}, {}, {"-i", "p.ihx", "-b", "p.bin", "-y", "no/p.sym", "p"},
         failing("quolink: cannot create no/p.sym: No such file or directory\n", 3), {}},
        {"OutputOverADirectory", {{"p", plain}}, {{"rom/keep", ""}}, {"-i", "p.ihx", "-b", "rom", "p"},
         failing("quolink: cannot write rom: it is a directory\n", 3), {}},
        {"UndefinedGlobal",
         {{"u1", "\t.module u1\n\t.globl gone, here\n\tcall gone\n"}, {"u2", "\t.globl gone\n\tjp gone\n"}},
         {}, {"-b", "u.bin", "u1", "u2"},
         failing("quolink: undefined global symbol gone, referred to by u1.o (module u1), u2.o\n"
                 "quolink: undefined global symbol here, referred to by u1.o (module u1)\n"),
         {}},
        {"DefinedTwice", {{"d1", "dup::\tnop\n"}, {"d2", "\tnop\ndup::\tnop\n"}}, {}, {"d1", "d2"},
         failing("quolink: global symbol dup defined twice: by d1.o (0000) and by d2.o (0002)\n"), {}},
        {"DefinedByModuleAndCommandLine", {{"d1", "dup::\tnop\n"}}, {}, {"-g", "dup=0", "d1"},
         failing("quolink: global symbol dup defined twice: by -g (0000) and by d1.o (0000)\n"), {}},
        {"AbsoluteDefinedTwiceDiffering", {{"e1", "K == 1\n"}, {"e2", "K == 2\n"}}, {}, {"e1", "e2"},
         failing("quolink: global symbol K defined twice: by e1.o (0001) and by e2.o (0002)\n"), {}},
        {"BranchOutOfRange", {{"near", "\t.module near\n\t.globl far\n\tjr far\n"}, {"far", far}}, {},
         {"-i", "x.ihx", "near", "far"},
         failing("quolink: near.o:7: module near, area _CODE, address 0001: relative branch to 00CA out of range "
                 "(200, not within -128..127)\n"),
         {}},
        {"BranchToAHighByte", {{"hb", "\t.globl far\n\tjr >far\n"}, {"far", far}}, {}, {"hb", "far"},
         failing("quolink: hb.o:6: module hb.o, area _CODE, address 0001: a relative branch cannot take the high "
                 "byte of its target\n"),
         {}},
        {"AreasOverlap", {{"o", "\tnop\n\tnop\n\tnop\n\t.area DATA\n\t.db 1\n"}}, {}, {"-a", "DATA=1", "o"},
         failing("quolink: areas _CODE and DATA overlap at 0001-0001\n"), {}},
        {"AbsoluteAreaOverWritesCode",
         {{"o", "\tnop\n\tnop\n\tnop\n\t.area FIX (ABS)\n\t.org 0x4001\n\t.db 1, 2, 3, 4\n"}}, {}, {"-a", "_CODE=4000", "o"},
         failing("quolink: areas _CODE and FIX overlap at 4001-4002\n"), {}},
        {"AreaPastFFFF", {{"o", "\tnop\n\tnop\n\tnop\n"}}, {}, {"-a", "_CODE=FFFE", "o"},
         failing("quolink: area _CODE (base FFFE, size 0003) runs past FFFF\n"), {}},
        {"PagedAreaAcrossAPage", {{"z", "\t.area ZP (PAG)\n\t.ds 16\n"}}, {}, {"-a", "ZP=F8", "z"},
         failing("quolink: paged area ZP (base 00F8, size 0010) does not fit within one 256-byte page\n"), {}},
        {"FlagsDiffer", {{"f1", "\t.area D (OVR)\n\tnop\n"}, {"f2", "\t.area D\n\tnop\n"}}, {}, {"f1", "f2"},
         failing("quolink: area D has flags 00 in f2.o but 04 in f1.o\n"), {}},
        {"BaseOfAnUnknownArea", {{"p", plain}}, {}, {"-a", "NOPE=100", "p"},
         failing("quolink: -a NOPE: no module has an area of that name\n"), {}},
        {"BaseOfAnAbsoluteArea", {{"f", "\t.area FIX (ABS)\n\t.org 5\n\tnop\n"}}, {}, {"-a", "FIX=100", "f"},
         failing("quolink: -a FIX: the area is absolute and keeps its addresses\n"), {}},
        {"AbsoluteAreaPastFFFF", {}, {{"a.o", "XL\nH 1 areas 0 global symbols\nA FIX size 0 flags C\nT FF FF 01 02\nR 00 00 00 00\n"}},
         {"a"}, failing("quolink: absolute area FIX runs past FFFF\n"), {}},
    };
}

// A small valid object and the line numbers of its records.
const std::vector<std::string> goodObject = {
    "XL",                          // 1
    "H 2 areas 2 global symbols",  // 2
    "S .__.ABS. Def0000",          // 3
    "A _CODE size 4 flags 0",      // 4
    "S start Def0000",             // 5
    "A DATA size 2 flags 0",       // 6
    "T 00 00 C3 00 00 00",         // 7
    "R 00 00 00 00 00 03 01 00",   // 8
    "T 00 00 12 34",               // 9
    "R 00 00 01 00",               // 10
};

// The good object with line `n` (1-based) replaced, or removed for an empty
// replacement, or `extra` inserted before it.
std::string edited(int n, const std::string& with, bool insert = false) {
    // Every call starts from goodObject and changes one place, so the reader meets a single fault
    // and the expected line number can be worked out from n.
    std::string out;
    // The count goes one past the last line, so that n may also name the end of the object. An n
    // of 0 matches no line and gives the object unchanged.
    for (int i = 1; i <= static_cast<int>(goodObject.size()) + 1; ++i) {
        if (i == n) {
            if (!with.empty()) out += with + "\n";
            if (!insert) continue;
        }
        // The test keeps the extra last step from reading beyond goodObject.
        if (i <= static_cast<int>(goodObject.size())) out += goodObject[i - 1] + "\n";
    }
    return out;
}

std::vector<LinkCase> malformedCases() {
    // The object is handed over as bad.o without passing through the assembler, and named as
    // "bad", to which the linker adds the extension. The -i output is named so that its absence
    // can be checked.
    auto bad = [](const std::string& name, const std::string& object, const std::string& message) {
        return LinkCase{name, {}, {{"bad.o", object}}, {"-i", "x.ihx", "bad"}, failing("quolink: " + message + "\n"), {}};
    };
    // Zero edits nothing; the object is complete but for the final newline taken off below.
    std::string noNewline = edited(0, "");
    noNewline.pop_back();
    return {
        bad("Empty", "", "bad.o: not an object file: it is empty"),
        bad("NotAnObject", "hello\n", "bad.o:1: not an object file: the first line is no radix line (XL, QL or DL)"),
        bad("LastLineCut", noNewline, "bad.o:10: truncated: the last line has no newline"),
        bad("OnlyTheRadix", "XL\n", "bad.o:1: truncated: no header line"),
        bad("BadHeader", edited(2, "H two areas"), "bad.o:2: expected the header line \"H n areas n global symbols\""),
        bad("HeaderCountsMore", edited(2, "H 3 areas 2 global symbols"),
            "bad.o:10: truncated: the header counts 3 areas and 2 global symbols, the file ends with 2 and 2"),
        bad("HeaderCountsFewer", edited(2, "H 1 areas 2 global symbols"), "bad.o:6: more A lines than the header counts"),
        bad("ModuleLate", edited(5, "M late", true), "bad.o:5: M line out of place"),
        bad("BadFlags", edited(4, "A _CODE size 4 flags 20"), "bad.o:4: A line: bad flags"),
        bad("BadSize", edited(4, "A _CODE size 10000 flags 0"), "bad.o:4: A line: bad size"),
        bad("AreaTwice", edited(6, "A _CODE size 2 flags 0"), "bad.o:6: area _CODE listed twice"),
        bad("SymbolKind", edited(5, "S start Xyz0000"), "bad.o:5: S line: expected Def or Ref"),
        bad("SymbolValue", edited(5, "S start Def12345"), "bad.o:5: S line: bad value"),
        bad("SymbolTwice", edited(5, "S .__.ABS. Ref0000"), "bad.o:5: symbol .__.ABS. listed twice"),
        bad("NameNotPrintable", edited(5, "S st\x01rt Def0000"), "bad.o:5: a name holds a character that is not printable"),
        bad("BadByte", edited(7, "T 00 00 C3 0G 00 00"), "bad.o:7: T line: bad byte 0G"),
        bad("ByteTooLarge", edited(8, "R 00 00 00 00 00 03 100 00"), "bad.o:8: R line: bad byte 100"),
        bad("NoAddress", edited(7, "T 00"), "bad.o:7: T line without its address"),
        bad("TextWithoutRelocation", edited(10, ""), "bad.o:9: truncated: T line without its R line"),
        bad("TwoTextLines", edited(8, ""), "bad.o:8: expected the R line of the T line before"),
        bad("RelocationAlone", edited(7, "R 00 00 00 00", true), "bad.o:7: R line without a T line"),
        bad("AreaReference", edited(8, "R 01 00 00 00 00 03 01 00"),
            "bad.o:8: R line: expected the area reference 00 00 nn nn and 4-byte entries"),
        bad("ShortEntry", edited(8, "R 00 00 00 00 00 03 01"),
            "bad.o:8: R line: expected the area reference 00 00 nn nn and 4-byte entries"),
        bad("NoSuchArea", edited(8, "R 00 00 05 00"), "bad.o:8: R line: no area 5"),
        bad("FieldPastTheText", edited(8, "R 00 00 00 00 00 05 01 00"),
            "bad.o:8: R line: field offset 5 outside the T line or overlapping"),
        bad("FieldsOverlap", edited(8, "R 00 00 00 00 00 03 01 00 00 04 01 00"),
            "bad.o:8: R line: field offset 4 outside the T line or overlapping"),
        bad("UnknownMode", edited(8, "R 00 00 00 00 10 03 01 00"), "bad.o:8: R line: unknown relocation mode 10"),
        bad("NoSuchSymbol", edited(8, "R 00 00 00 00 02 03 07 00"), "bad.o:8: R line: no symbol 7"),
        bad("SymbolAfterText", edited(9, "S late Def0000", true), "bad.o:9: S line after the text records"),
        bad("UnknownLine", edited(9, "Z 00", true), "bad.o:9: unknown line Z"),
        bad("EmptyLine", edited(3, "   ", true), "bad.o:3: empty line"),
        bad("TextPastItsArea", edited(9, "T 00 00 12 34 56"),
            "bad.o:9: module bad.o, area DATA, address 0006: the text runs past the end of the module's part of the "
            "area (size 0002)"),
    };
}

// Separate fixtures give each kind of error its own suite. AreaTwice is a case both of usageCases
// and of malformedCases, and the two stay apart this way.
class UsageErrors : public testing::TestWithParam<LinkCase> {};
class LinkErrors : public testing::TestWithParam<LinkCase> {};
class MalformedObjects : public testing::TestWithParam<LinkCase> {};

// The three bodies are alike, as checkLink gets all it needs from the case; a new error needs only
// an entry in the fitting list.
TEST_P(UsageErrors, UsageTextAndStatus1) { quolink::checkLink(GetParam()); }
TEST_P(LinkErrors, MessageAndNoOutput) { quolink::checkLink(GetParam()); }
TEST_P(MalformedObjects, LineAndWhatWasWrong) { quolink::checkLink(GetParam()); }

// The last argument is GoogleTest's name generator. The names it yields must differ within a suite
// and hold only letters, digits and underscores, so case names should keep to that.
INSTANTIATE_TEST_SUITE_P(Quolink, UsageErrors, testing::ValuesIn(usageCases()), LINK_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Quolink, LinkErrors, testing::ValuesIn(linkCases()), LINK_CASE_NAME);
INSTANTIATE_TEST_SUITE_P(Quolink, MalformedObjects, testing::ValuesIn(malformedCases()), LINK_CASE_NAME);

}  // namespace
