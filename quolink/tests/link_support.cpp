#include "link_support.h"

#include <gtest/gtest.h>

namespace quolink {

const std::string usage =
    "usage: quolink [-i FILE] [-b FILE] [-m FILE] [-y FILE] [-a AREA=ADDR]... [-g SYMBOL=VALUE]... [-f BYTE] object...\n"
    "  -i FILE          Intel HEX output (the default, named after the first object with .ihx)\n"
    "  -b FILE          raw binary output, lowest to highest address written\n"
    "  -m FILE          map file: areas and global symbols\n"
    "  -y FILE          symbol file, one BB:AAAA NAME line a symbol\n"
    "  -a AREA=ADDR     base address of a relocatable area\n"
    "  -g SYMBOL=VALUE  value of a global symbol\n"
    "  -f BYTE          fill byte of the gaps in the binary output (default FF)\n"
    "Numbers are hexadecimal, with or without 0x. An object name without an extension gets .o.\n";

std::string assemble(const std::string& name, const std::string& source, const std::vector<std::string>& flags) {
    kit::Run run;
    run.args = flags;
    run.args.insert(run.args.end(), {"-o", name + ".o", name});
    run.files = {{name + ".asm", source}};
    kit::Result r = kit::runProgram("quorel", run);
    EXPECT_EQ(r.status, 0) << name << ":\n" << r.err;
    EXPECT_EQ(r.err, "") << name;
    return r.written[name + ".o"];
}

void checkLink(const LinkCase& c) {
    kit::Case k;
    k.name = c.name;
    k.run.args = c.args;
    k.run.files = c.objects;
    for (const auto& [name, source] : c.sources) k.run.files[name + ".o"] = assemble(name, source, c.asFlags);
    k.expect = c.expect;
    kit::checkCase("quolink", k);
}

}  // namespace quolink
