// quorel on up to six sources: the input's first line holds option words and
// source names (without a name, "a" is assembled), the bytes after it are
// the sources a.asm to f.asm, separated by the byte 0x01. Sources may
// include one another (.include "b"); every CPU is chosen by the sources'
// own directives.
#include "fuzz_support.h"
#include "quorel_main.h"

#include <algorithm>

namespace {

constexpr int maxSources = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::LineAndBytes input = fuzz::splitFirstLine(data, size, 80);
    fuzz::Scratch::get().run([&] {
        const uint8_t* begin = input.bytes;
        const uint8_t* end = input.bytes + input.size;
        for (int n = 0; n < maxSources; ++n) {
            const uint8_t* stop = n + 1 < maxSources ? std::find(begin, end, 0x01) : end;
            const char name[] = {static_cast<char>('a' + n), '.', 'a', 's', 'm', '\0'};
            fuzz::writeFile(name, begin, static_cast<size_t>(stop - begin));
            if (stop == end) break;
            begin = stop + 1;
        }
        fuzz::CommandLine line("quorel");
        line.addWords(input.line);
        if (!line.hasName()) line.add("a");
        quorelMain(line.argc(), line.argv());
    });
    return 0;
}
