// quolink on up to six objects: the input's first line holds option words
// and object names (without a name, every object given is linked), the
// bytes after it are the objects a.o to f.o, separated by the byte 0x01.
#include "fuzz_support.h"
#include "quolink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::LineAndBytes input = fuzz::splitFirstLine(data, size, 80);
    fuzz::Scratch::get().run([&] {
        const int written = fuzz::writeFiles(input.bytes, input.size, ".o");
        fuzz::CommandLine line("quolink");
        line.addWords(input.line);
        if (!line.hasName())
            for (int n = 0; n < written; ++n) line.add(std::string(1, static_cast<char>('a' + n)));
        quolinkMain(line.argc(), line.argv());
    });
    return 0;
}
