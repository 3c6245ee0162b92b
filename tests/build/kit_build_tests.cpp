// The built programs as a whole: where they look for shared libraries.
#include "kit_harness.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::string> programs() {
    std::vector<std::string> names;
    std::stringstream list(KIT_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

// The search path entries of a program's dynamic section.
std::vector<std::string> searchPath(const std::string& program) {
    kit::Run run;
    run.args = {"-c", "readelf -d '" + kit::programPath(program) + "' | sed -n 's/.*path: \\[\\(.*\\)\\]$/\\1/p'"};
    std::string text = kit::runProgram("/bin/sh", run).out;
    std::vector<std::string> entries;
    if (text.empty()) return entries;
    text.pop_back();  // the newline
    std::stringstream s(text);
    for (std::string entry; std::getline(s, entry, ':');) entries.push_back(entry);
    if (text.back() == ':') entries.push_back("");
    return entries;
}

// Entries must be absolute or relative to the program itself: an empty entry
// or "." would make a program load libraries from the
// directory it runs in, where it may be writing files taken from its input.
TEST(KitBuild, NoProgramSearchesTheCurrentDirectoryForLibraries) {
    for (const std::string& program : programs())
        for (const std::string& entry : searchPath(program))
            EXPECT_TRUE(entry.starts_with('/') || entry.starts_with("$ORIGIN/")) << program << " searches '" << entry << "'";
}

}  // namespace
