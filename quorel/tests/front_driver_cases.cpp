// quorel's command line, file naming and exit statuses, run as the real
// program on real files.
#include "front_support.h"

#include <gtest/gtest.h>

#include <climits>

using front::assemble;
using kit::Case;

namespace {

const std::string tiny = "\t.db 1,2\n";
const std::string tinyObj = front::objectHeader("2") + "T 00 00 01 02\nR 00 00 00 00\n";
const std::string tinyLine = "   0000 01 02                 1 \t.db 1,2\n";
const std::string tinyLst = front::pageHeader(1) + tinyLine + front::emptyTables(2, "   2");
const std::string tinySym = front::emptyTables(1, "   2");
const kit::Files prog = {{"prog.asm", tiny}};

Case usageCase(std::string name, std::vector<std::string> args, int status, kit::Files files = prog,
               kit::Files written = {}) {
    return assemble(std::move(name), std::move(args), std::move(files), std::move(written), front::usageText,
                    status);
}

std::vector<Case> cases() {
    // File names may be as long as the system's paths, less room for an
    // extension: a specification of PATH_MAX - 5 characters is tried (and
    // cannot be opened, its one part being longer than a directory entry),
    // one character more is refused. An explicit output name may use the
    // whole limit.
    const std::string nameFits(PATH_MAX - 5, 'n');
    const std::string nameTooLong(PATH_MAX - 4, 'n');
    const std::string outFits(PATH_MAX - 1, 'o');
    const std::string outTooLong(PATH_MAX, 'o');
    // A build directory's paths, far longer than 80 characters.
    const std::string deep = "build/release-with-debug-info/msx/cartridge/generated/sources/of/the/rom/and/its/tables/";
    return {
        usageCase("NoArguments", {}, 1),
        usageCase("OnlyOptions", {"-x", "-p"}, 1),
        usageCase("UnknownLetter", {"-k", "prog"}, 3),
        usageCase("OptionAfterSource", {"prog", "-l"}, 3),
        // The name after a final l is the listing name, so no source remains.
        usageCase("ListingNameLeavesNoSource", {"-l", "prog"}, 1),
        // A failed run leaves no output behind, and an older one as it was.
        usageCase("OptionAfterSourceWritesNothing", {"-o", "-x", "prog", "-x"}, 3, prog, {}),
        usageCase("OptionAfterSourceKeepsOldOutput", {"-o", "-x", "prog", "-x"}, 3,
                  {{"prog.asm", tiny}, {"prog.o", "old"}}, {}),

        assemble("ListingBesideSource", {"-l", "-x", "prog"}, prog, {{"prog.lst", tinyLst}}),
        assemble("AllThreeOutputs", {"-los", "-x", "prog"}, prog,
                 {{"prog.o", tinyObj}, {"prog.lst", front::pageHeader(1) + tinyLine}, {"prog.sym", tinySym}}),
        assemble("UpperCaseLetters", {"-O", "-X", "prog"}, prog, {{"prog.o", tinyObj}}),
        assemble("DoubledLetterCountsOnce", {"-oo", "prog"}, prog, {{"prog.o", tinyObj}}),
        assemble("LoneDashIgnored", {"-", "-o", "-", "prog"}, prog, {{"prog.o", tinyObj}}),
        assemble("NoOutputRequested", {"prog"}, prog, {}),
        // Only the letter that ends its group takes the next argument.
        assemble("ExplicitObjectNameVerbatim", {"-lo", "a", "b"}, {{"b.asm", tiny}},
                 {{"a", tinyObj}, {"b.lst", front::pageHeader(1) + tinyLine + front::emptyTables(2, "   2")}}),
        assemble("ExplicitNamesForAll", {"-l", "l.txt", "-o", "o.txt", "-s", "s.txt", "prog"}, prog,
                 {{"l.txt", front::pageHeader(1) + tinyLine}, {"o.txt", tinyObj}, {"s.txt", tinySym}}),
        assemble("LaterLetterForgetsName", {"-o", "first", "-o", "-x", "prog"}, prog, {{"prog.o", tinyObj}}),
        assemble("ExtensionKept", {"-ox", "prog.z80"}, {{"prog.z80", tiny}}, {{"prog.o", tinyObj}}),
        assemble("FirstDotStartsExtension", {"-ox", "a.b.c"}, {{"a.b.c", tiny}}, {{"a.o", tinyObj}}),
        assemble("DotInDirectoryIsNoExtension", {"-ox", "dir.x/prog"}, {{"dir.x/prog.asm", tiny}},
                 {{"dir.x/prog.o", tinyObj}}),
        assemble("OutputsBesideSourceInDirectory", {"-lx", "src/prog"}, {{"src/prog.asm", tiny}},
                 {{"src/prog.lst", tinyLst}}),
        // All sources form one program; the output names come from the first.
        assemble("TwoSourcesOneProgram", {"-ox", "part1", "part2.s"},
                 {{"part1.asm", "\t.db 1\n"}, {"part2.s", "\t.db 2\n"}}, {{"part1.o", tinyObj}}),
        assemble("SixSources", {"-ox", "a", "b", "c", "d", "e", "f"},
                 {{"a.asm", "\t.db 1\n"}, {"b.asm", "\t.db 2\n"}, {"c.asm", ""}, {"d.asm", ""}, {"e.asm", ""},
                  {"f.asm", ""}},
                 {{"a.o", tinyObj}}),
        assemble("SevenSources", {"a", "b", "c", "d", "e", "f", "g"},
                 {{"a.asm", ""}, {"b.asm", ""}, {"c.asm", ""}, {"d.asm", ""}, {"e.asm", ""}, {"f.asm", ""},
                  {"g.asm", ""}},
                 {}, "too many input files\n", 3),
        assemble("SourceNotFound", {"-o", "-x", "missing"}, {}, {}, "missing.asm: cannot open.\n", 3),
        assemble("SecondSourceNotFound", {"-o", "-x", "prog", "missing"}, prog, {}, "missing.asm: cannot open.\n", 3),
        assemble("SecondSourceNotFoundKeepsOldOutput", {"-o", "-x", "prog", "missing"},
                 {{"prog.asm", tiny}, {"prog.o", "old"}}, {}, "missing.asm: cannot open.\n", 3),
        // An output that would overwrite a source file of the run, or that is
        // named for two outputs, is refused before anything is written;
        // names are compared as the files they reach.
        assemble("ObjectOverSourceRefused", {"-o", "prog.asm", "prog"}, prog, {},
                 "prog.asm: cannot write over a source file.\n", 3),
        assemble("ListingOverSecondSourceRefused", {"-los", "-l", "part2.s", "part1", "part2.s"},
                 {{"part1.asm", tiny}, {"part2.s", tiny}}, {}, "part2.s: cannot write over a source file.\n", 3),
        assemble("SymbolFileOverSourceOtherSpellingRefused", {"-s", "src/../prog.asm", "prog"},
                 {{"prog.asm", tiny}, {"src/x", ""}}, {}, "src/../prog.asm: cannot write over a source file.\n", 3),
        assemble("DefaultNameOverSourceRefused", {"-l", "-x", "prog.lst"}, {{"prog.lst", tiny}}, {},
                 "prog.lst: cannot write over a source file.\n", 3),
        assemble("TwoOutputsOneNameRefused", {"-l", "out", "-o", "./out", "prog"}, prog, {},
                 "./out: named for two outputs.\n", 3),
        assemble("TwoOutputsOneExistingFileRefused", {"-o", "out", "-s", "out", "prog"},
                 {{"prog.asm", tiny}, {"out", "old"}}, {}, "out: named for two outputs.\n", 3),
        assemble("DeviceTakesSeveralOutputs", {"-l", "/dev/null", "-o", "/dev/null", "prog"}, prog, {}),
        // An include file named as an output is read whole in every pass and
        // replaced at the end.
        assemble("ObjectOverIncludeReadWhole", {"-o", "inc.asm", "prog"},
                 {{"prog.asm", "\t.include \"inc.asm\"\n"}, {"inc.asm", tiny}}, {{"inc.asm", tinyObj}}),
        assemble("OutputCannotBeCreated", {"-o", "no/such/dir/out", "prog"}, prog, {},
                 "no/such/dir/out: cannot create.\n", 3),
        assemble("SpecificationTooLong", {nameTooLong}, {}, {}, "File Specification " + nameTooLong + " is too long.",
                 3),
        assemble("SpecificationAtTheLimitIsTried", {nameFits}, {}, {}, nameFits + ".asm: cannot open.\n", 3),
        assemble("LongPathsForSourceAndOutputs", {"-los", "-x", deep + "prog"}, {{deep + "prog.asm", tiny}},
                 {{deep + "prog.o", tinyObj}, {deep + "prog.lst", front::pageHeader(1) + tinyLine},
                  {deep + "prog.sym", tinySym}}),
        assemble("LongExplicitOutputNames", {"-o", deep + "out.o", "-l", deep + "out.lst", "prog"},
                 {{"prog.asm", tiny}, {deep + "keep", ""}},
                 {{deep + "out.o", tinyObj}, {deep + "out.lst", tinyLst}}),
        assemble("SpecificationOf75Fits", {"-ox", std::string(75, 'n')}, {{std::string(75, 'n') + ".asm", tiny}},
                 {{std::string(75, 'n') + ".o", tinyObj}}),
        assemble("ExplicitNameTooLong", {"-o", outTooLong, "prog"}, prog, {},
                 "File Specification " + outTooLong + " is too long.", 3),
        assemble("ExplicitNameAtTheLimitIsTried", {"-o", outFits, "prog"}, prog, {}, outFits + ": cannot create.\n", 3),
        assemble("ExplicitNameOf79Fits", {"-o", std::string(79, 'o'), "prog"}, prog,
                 {{std::string(79, 'o'), tinyObj}}),
        assemble("ErrorsGiveStatus2", {"prog"}, {{"prog.asm", "\t.db nothing\n"}}, {},
                 front::errorLine("prog.asm", 1, "<u> undefined symbol encountered during assembly"), 2),
        // Errors of the first passes alone are never shown and never count.
        assemble("ForwardReferenceIsFine", {"-ox", "prog"}, {{"prog.asm", "\t.db later\nlater = 2\n"}},
                 {{"prog.o", front::objectHeader("1") + "T 00 00 02\nR 00 00 00 00\n"}}),
        assemble("OpenIfGivesStatus2Silently", {"prog"}, {{"prog.asm", "\t.if 1\n"}}, {}, "", 2),
    };
}

class QuorelDriver : public testing::TestWithParam<Case> {};

TEST_P(QuorelDriver, WholeOutcome) { kit::checkCase("quorel", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Quorel, QuorelDriver, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
