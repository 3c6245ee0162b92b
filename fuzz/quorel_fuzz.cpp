// quorel on up to six sources: the input's first line holds option words and
// source names (without a name, "a" is assembled), the bytes after it are
// the sources a.asm to f.asm, separated by the byte 0x01. Sources may
// include one another (.include "b"); the sources' own directives choose
// the CPU.
#include "fuzz_support.h"
#include "quorel.h"

// The program lets a pass open 1,000 include files and expand a million
// macro lines. The fuzzer soon finds sources that include themselves or
// repeat, and as each further round through the same lines counts as new
// behaviour, it keeps making them up to whatever limit holds: they take
// seconds each in this build under the program's limits, and several times
// any other input even under limits of a few files and a few hundred lines.
// These limits still reach includes nested and side by side, expansions
// nested and recursive (to the depth limit), and the refusal at each limit;
// the program's own figures are left to its tests.
constexpr runlimits fuzzlimits{.includeopens = 2, .expansion = {.lines = 64, .text = size_t{4} << 10}};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::LineAndBytes input = fuzz::splitFirstLine(data, size, 80);
    fuzz::Scratch::get().run([&] {
        fuzz::writeFiles(input.bytes, input.size, ".asm");
        fuzz::CommandLine line("quorel");
        line.addWords(input.line);
        if (!line.hasName()) line.add("a");
        quorelMain(line.argc(), line.argv(), fuzzlimits);
    });
    // The program gives its tables back at the start of its next run; here
    // they go at once, so that each input frees what it took. The fuzzer
    // runs an input a second time, to look for a leak, whenever it does not.
    resetstate();
    return 0;
}
