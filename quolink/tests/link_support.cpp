/*
 * Runs the assembler on each source of a case, puts the resulting objects beside the hand-written
 * ones and hands the whole link to the harness for comparison.
 */
#include "link_support.h"

#include "options.h"

#include <gtest/gtest.h>

namespace quolink {

const std::string usage = usageText;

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
    // Runs after the objects are copied in, so a source replaces an object of the same file name.
    for (const auto& [name, source] : c.sources) k.run.files[name + ".o"] = assemble(name, source, c.asFlags);
    k.expect = c.expect;
    kit::checkCase("quolink", k);
}

}  // namespace quolink
