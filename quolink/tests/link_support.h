// Helpers of the linker tests: assemble sources with the real assembler into
// object files, and describe a link by its sources, objects and expected
// outcome.
#pragma once

#include "kit_harness.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace quolink {

// Assembles `source` as NAME.asm with quorel, `flags` before "-o"; returns
// the object file's text. A source that does not assemble cleanly fails the
// test.
std::string assemble(const std::string& name, const std::string& source, const std::vector<std::string>& flags = {});

// A link: sources assembled to NAME.o first (with `asFlags`), objects put in
// as they are, then quolink run with `args`.
struct LinkCase {
    std::string name;
    std::map<std::string, std::string> sources;  // NAME (no extension) -> source
    kit::Files objects;                          // file -> hand-written object text
    std::vector<std::string> args;
    kit::Expected expect;
    std::vector<std::string> asFlags;
};

// Builds the files of the case, runs it and compares the whole outcome.
void checkLink(const LinkCase& c);

inline void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

// The usage text the linker prints, for the expected standard error.
extern const std::string usage;

}  // namespace quolink

#define LINK_CASE_NAME [](const ::testing::TestParamInfo<::quolink::LinkCase>& info) { return info.param.name; }
