// quorel's command line, file naming and exit statuses, run as the real
// program on real files.
#include "kit_harness.h"

#include <gtest/gtest.h>

using kit::Case;

namespace {

const std::string usageText =
    "\nQUOREL+ Assembler V02.10\n\n"
    "Usage: [-dqxgalopswzf] file1 [file2 file3 ...]\n"
    "  -d    decimal listing\n"
    "  -q    octal   listing\n"
    "  -x    hex     listing (default)\n"
    "  -g    undefined symbols made global\n"
    "  -a    all user symbols made global\n"
    "  -p    disable listing pagination\n"
    "  -w    wide listing format for symbol table\n"
    "  -z    enable case sensitivity for symbols\n"
    "  -f    flag relocatable references by  `   in listing file\n"
    " -ff    flag relocatable references by mode in listing file\n"
    "  -l [LSTFILE] create list   output [file1.lst]\n"
    "  -o [OBJFILE] create object output [file1.o]\n"
    "  -s [SYMFILE] create symbol output [file1.sym]\n"
    "\n";

Case run(std::string name, std::vector<std::string> args, kit::Files files, std::string err, int status,
         kit::Files written = {}) {
    Case c;
    c.name = std::move(name);
    c.run.args = std::move(args);
    c.run.files = std::move(files);
    c.expect.out = "\n";
    c.expect.err = std::move(err);
    c.expect.status = status;
    c.expect.written = std::move(written);
    return c;
}

const std::string tiny = "\t.db 1,2\n";
const std::string tinyObj = "XL\nH 1 areas 1 global symbols\nS .__.ABS. Def0000\nA _CODE size 2 flags 0\n"
                            "T 00 00 01 02\nR 00 00 00 00\n";

std::vector<Case> cases() {
    return {
        run("NoArguments", {}, {}, usageText, 1),
        run("ObjectBesideSource", {"-ox", "prog"}, {{"prog.asm", tiny}}, "", 0, {{"prog.o", tinyObj}}),
    };
}

class QuorelDriver : public testing::TestWithParam<Case> {};

TEST_P(QuorelDriver, Run) { kit::checkCase("quorel", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Quorel, QuorelDriver, testing::ValuesIn(cases()), KIT_CASE_NAME);

}  // namespace
