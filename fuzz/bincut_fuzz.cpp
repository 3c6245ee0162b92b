// bincut on a command line of its options and names: the input's first line
// holds the words (-s, -l, -o with or without their value attached, and
// names: "data" holds the bytes after the line, "empty" is an empty file,
// any other name is missing unless an earlier -o created it).
#include "bincut.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::LineAndBytes input = fuzz::splitFirstLine(data, size, 120);
    fuzz::Scratch::get().run([&] {
        fuzz::writeFile("data", input.bytes, input.size);
        fuzz::writeFile("empty", nullptr, 0);
        fuzz::CommandLine line("bincut");
        line.addWords(input.line);
        bincutMain(line.argc(), line.argv());
    });
    return 0;
}
