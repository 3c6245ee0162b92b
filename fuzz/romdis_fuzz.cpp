// romdis on one image: the input's first line holds option words (-s, -l,
// -o, -t, -m<n>; a first word without '-' names an output file), the bytes
// after it are the image file.
#include "fuzz_support.h"
#include "romdis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::LineAndBytes input = fuzz::splitFirstLine(data, size, 80);
    fuzz::Scratch::get().run([&] {
        fuzz::writeFile("image.bin", input.bytes, input.size);
        fuzz::CommandLine line("romdis");
        line.add("image.bin");
        line.addWords(input.line);
        romdisMain(line.argc(), line.argv());
    });
    return 0;
}
