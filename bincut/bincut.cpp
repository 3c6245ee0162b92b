// bincut: copies slices of binary files, given by hexadecimal start offset and
// length, to a file or to standard output. The command line is read from left
// to right and each input file is cut as soon as its name is read, with the
// settings in force at that point.
#include "bincut.h"
#include "hex_value.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Settings {
    uint32_t start = 0;          // offset of the first byte to copy
    uint32_t limit = 0;          // most bytes to copy; 0 = up to the end
    const char* output = nullptr;  // none = standard output
};

unsigned char copyBuffer[4096];

// Copies `count` bytes from the input's current position. A short read ends
// the copy: only bytes that were really read are ever written.
void copyBytes(FILE* in, FILE* out, uint64_t count) {
    while (count > 0) {
        const size_t want = count > sizeof copyBuffer ? sizeof copyBuffer : static_cast<size_t>(count);
        const size_t got = std::fread(copyBuffer, 1, want, in);
        std::fwrite(copyBuffer, 1, got, out);
        if (got < want) return;
        count -= got;
    }
}

// Cuts one input file. Missing files, starts at or past the end and outputs
// that cannot be created are skipped without a word.
void cutFile(const char* name, const Settings& settings) {
    FILE* in = std::fopen(name, "rb");
    if (!in) return;
    if (std::fseek(in, 0, SEEK_END) != 0) {
        std::fclose(in);
        return;
    }
    const long size = std::ftell(in);
    if (size < 0 || static_cast<uint64_t>(size) <= settings.start) {
        std::fclose(in);
        return;
    }
    uint64_t available = static_cast<uint64_t>(size) - settings.start;
    FILE* out = stdout;
    if (settings.output) {
        out = std::fopen(settings.output, "wb");
        if (!out) {
            std::fclose(in);
            return;
        }
    }
    if (settings.limit != 0 && available > settings.limit) available = settings.limit;
    if (std::fseek(in, static_cast<long>(settings.start), SEEK_SET) == 0) copyBytes(in, out, available);
    if (out != stdout) std::fclose(out);
    std::fclose(in);
}

}  // namespace

int bincutMain(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        const bool option = word[0] == '-' && (word[1] == 'o' || word[1] == 's' || word[1] == 'l');
        if (!option) {
            cutFile(word, settings);
            continue;
        }
        const char* value = word + 2;
        if (*value == '\0') {
            if (i + 1 >= argc) break;  // an option with no value left to take is ignored
            value = argv[++i];
        }
        switch (word[1]) {
        case 'o': settings.output = value; break;
        case 's': settings.start = parseHexValue(value); break;
        case 'l': settings.limit = parseHexValue(value); break;
        }
    }
    std::fflush(stdout);
    return 0;
}
