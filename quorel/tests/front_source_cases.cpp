// Source input: physical lines and their pieces, line ends, several source
// files, include files and where their errors and listing lines belong.
#include "front_support.h"

#include <gtest/gtest.h>

#include <climits>

using front::assemble;
using front::errorLine;
using front::pageHeader;
using kit::Case;

namespace {

// Expected for an include file that is not found, for one nested too deep and for one beyond the
// number allowed in a pass.
const std::string iMsg = "<i> .include file error or an .if/.endif mismatch";
// Follows iMsg where an include is refused because of a limit, since the name is then read as a
// statement. A file that is merely not found gives iMsg alone.
const std::string qMsg = "<q> missing or improper operators, terminators, or delimiters";
const std::string oMsg = "<o> .org in REL area or directive / mnemonic error";
// Many cases use an undefined symbol as a probe: the file and line in its error show how the
// assembler has counted the input so far.
const std::string uMsg = "<u> undefined symbol encountered during assembly";

// Covers objects with one text record at address 0, so bytes may hold at most fourteen values.
// Each value needs a blank in front, as in " 01 02", and size is the area size in hex, which the
// caller must keep in step with the bytes.
std::string code(const std::string& size, const std::string& bytes) {
    return front::objectHeader(size) + "T 00 00" + bytes + "\nR 00 00 00 00\n";
}

std::string repeated(const std::string& text, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += text;
    return s;
}

// A listing line of one byte at an address.
std::string byteLine(const std::string& addr, const std::string& byte, int line, const std::string& text) {
    // The padding shrinks as the number grows, so the line number always ends in the same column:
    // twenty blanks before 1, nineteen before 10. It fits lines with exactly one byte; a line with
    // two has to be written out, as the huge line is.
    std::string n = std::to_string(line);
    return "   " + addr + " " + byte + std::string(21 - n.size(), ' ') + n + " " + text + "\n";
}

std::vector<Case> cases() {
    const std::string line127 = "\t.db 1;" + std::string(120, 'c');
    // A comment whose tail, cut off, would read as an instruction.
    const std::string longComment = "\t.db 1\t; " + std::string(140, '-') + " nop";
    // The blanks separate the two values by 300000 characters, so both 02 and 03 appear only if
    // the line is read whole. The case then ends it with a carriage return and a line feed, and
    // leaves the last line without either.
    const std::string hugeLine = "\t.db 2" + std::string(300000, ' ') + ",3 ; " + std::string(200000, 'c');
    // Order matters in several include cases. The file r.asm includes itself before its .db 1, so
    // the six open copies each add their byte as they finish, after the seventh was refused. The
    // rest of an .include line is assembled before the included file, which puts the error for u1
    // ahead of the one for u3. A name without a directory is looked up beside the including file,
    // while lib/macros.asm starts from the working directory; the copy in dir/lib holds 9 so that
    // a wrong choice shows. The byte E9 is stored as 69 but listed unchanged.
    return {
        // Lines of any length are read whole.
        assemble("LongLineReadWhole", {"x"}, {{"x.asm", ";" + std::string(126, 'c') + "keyword\n\t.db nothing\n"}}, {},
                 errorLine("x.asm", 2, uMsg), 2),
        assemble("Line127IsOneLine", {"x"}, {{"x.asm", line127 + "\n\t.db nothing\n"}}, {}, errorLine("x.asm", 2, uMsg),
                 2),
        assemble("LongCommentStaysComment", {"-lpo", "-x", "x"}, {{"x.asm", longComment + "\n\t.db 2\n"}},
                 {{"x.o", code("2", " 01 02")},
                  {"x.lst", byteLine("0000", "01", 1, longComment) + byteLine("0001", "02", 2, "\t.db 2") +
                                front::emptyTables(1, "   2")}}),
        assemble("HugeLineListedWhole", {"-lpo", "-x", "x"}, {{"x.asm", hugeLine + "\r\n\t.db 4"}},
                 {{"x.o", code("3", " 02 03 04")},
                  {"x.lst", "   0000 02 03                 1 " + hugeLine + "\n" + byteLine("0002", "04", 2, "\t.db 4") +
                                front::emptyTables(1, "   3")}}),
        assemble("CarriageReturnDropped", {"-lpo", "-x", "x"}, {{"x.asm", "\t.ascii \"a\"\r\n"}},
                 {{"x.o", code("1", " 61")},
                  {"x.lst", byteLine("0000", "61", 1, "\t.ascii \"a\"") + front::emptyTables(1, "   1")}}),
        // The listing shows the line's bytes as they are.
        assemble("ListingKeepsBit7", {"-lp", "-x", "x"}, {{"x.asm", "\t.ascii \"\xE9\"\n"}},
                 {{"x.lst", byteLine("0000", "69", 1, "\t.ascii \"\xE9\"") + front::emptyTables(1, "   1")}}),
        assemble("NoFinalLineFeed", {"-ox", "x"}, {{"x.asm", "\t.db 1"}}, {{"x.o", code("1", " 01")}}),
        assemble("SecondSourceNumbersFromOne", {"a", "b"}, {{"a.asm", "\t.db 1\n\t.db 2\n"}, {"b.asm", "\t.db u\n"}},
                 {}, errorLine("b.asm", 1, uMsg), 2),
        assemble("IncludeBesideIncludingFile", {"-ox", "dir/main"},
                 {{"dir/main.asm", "\t.db 1\n\t.include \"macros.asm\"\n\t.db 3\n"}, {"dir/macros.asm", "\t.db 2\n"}},
                 {{"dir/main.o", code("3", " 01 02 03")}}),
        assemble("IncludeWithDirectoryFromWorkingDirectory", {"-ox", "dir/main"},
                 {{"dir/main.asm", "\t.include \"lib/macros.asm\"\n"}, {"lib/macros.asm", "\t.db 2\n"},
                  {"dir/lib/macros.asm", "\t.db 9\n"}},
                 {{"dir/main.o", code("1", " 02")}}),
        assemble("IncludeDefaultExtensionAndNoDelimiter", {"-ox", "main"},
                 {{"main.asm", "\t.include \"inc\n"}, {"inc.asm", "\t.db 2\n"}}, {{"main.o", code("1", " 02")}}),
        assemble("IncludeNotFound", {"-ox", "main"}, {{"main.asm", "\t.include \"none\"\n\t.db 1\n"}},
                 {{"main.o", code("1", " 01")}}, errorLine("main.asm", 1, iMsg), 2),
        // Six include files can be open at once; the seventh is refused and
        // its name is then read as the next statement.
        assemble("IncludeSixDeep", {"-ox", "main"},
                 {{"main.asm", "\t.include \"r\"\n"}, {"r.asm", "\t.include \"r\"\n\t.db 1\n"}},
                 {{"main.o", code("6", " 01 01 01 01 01 01")}}, errorLine("r.asm", 1, iMsg) + errorLine("r.asm", 1, qMsg),
                 2),
        // At most 1,000 include files are opened in a pass; the next is
        // refused like the seventh nested one.
        assemble("IncludeFilesBoundedPerPass", {"main"},
                 {{"main.asm", repeated("\t.include \"e\"\n", 1001)}, {"e.asm", ""}}, {},
                 errorLine("main.asm", 1001, iMsg) + errorLine("main.asm", 1001, qMsg), 2),
        assemble("IncludeErrorsNameTheIncludeFile", {"dir/main"},
                 {{"dir/main.asm", "\t.include \"inc\" .db u1\n\t.db u2\n"}, {"dir/inc.asm", "\n\t.db u3\n"}}, {},
                 errorLine("dir/main.asm", 1, uMsg) + errorLine("dir/inc.asm", 2, uMsg) +
                     errorLine("dir/main.asm", 2, uMsg),
                 2),
        assemble("IncludeNameTooLong", {"main"},
                 {{"main.asm", "\t.include \"" + std::string(PATH_MAX - 4, 'i') + "\"\n"}}, {},
                 "File Specification " + std::string(PATH_MAX - 4, 'i') + " is too long.", 3),
        assemble("IncludeOnLongPaths", {"-ox", "project/build/generated/sources/for/the/cartridge/image/main"},
                 {{"project/build/generated/sources/for/the/cartridge/image/main.asm",
                   "\t.include \"project/build/generated/sources/for/the/cartridge/image/library/of/bios/calls/and/"
                   "their/macros/for/every/machine/bios\"\n"},
                  {"project/build/generated/sources/for/the/cartridge/image/library/of/bios/calls/and/their/macros/"
                   "for/every/machine/bios.asm",
                   "\t.db 2\n"}},
                 {{"project/build/generated/sources/for/the/cartridge/image/main.o", code("1", " 02")}}),
        // The .include line and the line after an include file begin new pages.
        assemble("IncludePages", {"-l", "-x", "main"},
                 {{"main.asm", "\t.db 1\n\t.include \"inc\"\n\t.db 3\n"}, {"inc.asm", "\t.db 2\n"}},
                 {{"main.lst", pageHeader(1) + byteLine("0000", "01", 1, "\t.db 1") + pageHeader(2) +
                                   "                              2 \t.include \"inc\"\n" +
                                   byteLine("0001", "02", 1, "\t.db 2") + pageHeader(3) +
                                   byteLine("0002", "03", 3, "\t.db 3") + front::emptyTables(4, "   3")}}),
    };
}

class QuorelSource : public testing::TestWithParam<Case> {};

// Output files, messages and exit status belong to one expected outcome, so a case that expects an
// error also has to state the status, 2 for source errors and 3 for the name that is too long.
TEST_P(QuorelSource, WholeOutcome) { kit::checkCase("quorel", GetParam()); }

// The cases are built when googletest is initialised from main, after the message strings above
// have been constructed. Building them at static initialisation in another file would not have
// that guarantee.
INSTANTIATE_TEST_SUITE_P(Quorel, QuorelSource, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
