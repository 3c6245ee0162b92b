// zlister on one image: the input's first line holds option words and
// names (-s, -o, -l with or without their value attached; "code" is the
// image), the bytes after it are the image file, which is listed once more
// at the end of the command line.
#include "fuzz_support.h"
#include "zlister.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::LineAndBytes input = fuzz::splitFirstLine(data, size, 80);
    fuzz::Scratch::get().run([&] {
        fuzz::writeFile("code", input.bytes, input.size);
        fuzz::CommandLine line("zlister");
        line.addWords(input.line);
        line.add("code");
        zlisterMain(line.argc(), line.argv());
    });
    return 0;
}
