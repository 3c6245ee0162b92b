// zlister: lists raw Z80 machine code. Each file named on the command line is
// loaded into the 64 KB memory image at the start address and listed one
// instruction a line. The options -s (start address), -o (file offset) and
// -l (length, 0 = to the end) take hexadecimal values and stay in force for
// every later file. Nothing but the listing is ever printed; the exit status
// is always 0.
#include "zlister.h"

#include "dasm.h"
#include "hatoi.h"
#include "listing.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t memorySize = 65536;

struct Settings {
    uint32_t start = 0;   // where the first byte read lands in the image
    uint32_t offset = 0;  // position in the file of the first byte read
    uint32_t length = 0;  // most bytes to read; 0 = up to the end of the file
};

// Loads and lists one file. A file that cannot be opened or sized, or that
// holds nothing at and after the offset, lists nothing. Only bytes that were
// really read are listed.
void listFile(const char* name, const Settings& settings) {
    FILE* file = std::fopen(name, "rb");
    if (!file) return;
    int64_t n = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) n = static_cast<int64_t>(std::ftell(file)) - settings.offset;
    if (settings.length != 0 && n > settings.length) n = settings.length;
    if (n > memorySize - settings.start) n = memorySize - settings.start;
    if (n <= 0 || std::fseek(file, static_cast<long>(settings.offset), SEEK_SET) != 0) {
        std::fclose(file);
        return;
    }
    std::memset(ram, 0, sizeof ram);
    const size_t got = std::fread(ram + settings.start, 1, static_cast<size_t>(n), file);
    std::fclose(file);
    DAsmMem(static_cast<uint16_t>(settings.start), static_cast<int>(got));
}

}  // namespace

int zlisterMain(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        const bool option = word[0] == '-' && (word[1] == 's' || word[1] == 'o' || word[1] == 'l');
        if (!option) {
            listFile(word, settings);
            continue;
        }
        const char* value = word + 2;
        if (*value == '\0') {
            if (i + 1 >= argc) break;  // a last option with no value is ignored
            value = argv[++i];
        }
        const uint32_t number = hatoi(value);
        switch (word[1]) {
        case 's': settings.start = number; break;
        case 'o': settings.offset = number; break;
        case 'l': settings.length = number; break;
        }
    }
    std::fflush(stdout);
    return 0;
}
