// quorel on up to six sources: the input's first line holds option words and
// source names (without a name, "a" is assembled), the bytes after it are
// the sources a.asm to f.asm, separated by the byte 0x01. Sources may
// include one another (.include "b"); the sources' own directives choose
// the CPU.
#include "fuzz_support.h"
#include "quorel.h"

// The program's limits let a pass open 1,000 include files and expand a
// million macro lines; sources that include each other or repeat without
// end reach them soon and then take a second and more each in this build,
// which leaves the fuzzer little time for anything else. Much lower limits
// still reach every path of include files, expansions and their budgets.
constexpr runlimits fuzzlimits{.includeopens = 50, .expansion = {.lines = 20000, .text = size_t{1} << 20}};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::LineAndBytes input = fuzz::splitFirstLine(data, size, 80);
    fuzz::Scratch::get().run([&] {
        fuzz::writeFiles(input.bytes, input.size, ".asm");
        fuzz::CommandLine line("quorel");
        line.addWords(input.line);
        if (!line.hasName()) line.add("a");
        quorelMain(line.argc(), line.argv(), fuzzlimits);
    });
    return 0;
}
