// statekss: turns the 64 KB memory image of a saved MSX emulator state into a
// KSS music file that loads the image at 0x0000 and calls the interrupt entry
// 0x0038 both to start and for every play step.
#include "statekss.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char stateTag[8] = {'M', 'S', 'X', 'S', 'T', 'A', 'T', 'E'};
constexpr long memoryOffset = 75;
constexpr size_t pageSize = 16384;
constexpr int pageCount = 4;

// Load 0x0000, size 0xFFFF, init and play 0x0038, no banks, extra chips 0x05.
constexpr unsigned char kssHeader[16] = {0x4B, 0x53, 0x43, 0x43, 0x00, 0x00, 0xFF, 0xFF,
                                         0x38, 0x00, 0x38, 0x00, 0x00, 0x00, 0x00, 0x05};

unsigned char memory[pageCount][pageSize];  // the state's pages in file order

// Reads the tag and the four pages; false for anything but a whole state.
bool readState(const char* name) {
    FILE* in = std::fopen(name, "rb");
    if (!in) return false;
    char tag[sizeof stateTag];
    bool ok = std::fread(tag, 1, sizeof tag, in) == sizeof tag && std::memcmp(tag, stateTag, sizeof tag) == 0 &&
              std::fseek(in, memoryOffset, SEEK_SET) == 0 &&
              std::fread(memory, 1, sizeof memory, in) == sizeof memory;
    std::fclose(in);
    return ok;
}

// Writes the header and the pages last to first: the page the state stores
// last is where a KSS player puts address 0x0000.
bool writeKss(const char* name) {
    FILE* out = std::fopen(name, "wb");
    if (!out) return false;
    bool ok = std::fwrite(kssHeader, 1, sizeof kssHeader, out) == sizeof kssHeader;
    for (int page = pageCount - 1; page >= 0; --page)
        ok = ok && std::fwrite(memory[page], 1, pageSize, out) == pageSize;
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int statekssMain(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s [INPUT] [OUTPUT]\n", argc > 0 ? argv[0] : "statekss");
        return 1;
    }
    if (!readState(argv[1])) return 1;
    return writeKss(argv[2]) ? 0 : 1;
}
