// romdis: lists 6502 (Famicom) or HuC6280 (PC-Engine) machine code from a
// raw binary image, naming the console and mapper registers that loads and
// stores touch.
//
//   romdis input-file [output-file] [options]
//
// The chosen stretch of the input is placed in the 16-bit address space and
// listed line by line. Only addresses $0000 to $FFFF are listed: bytes of
// the stretch that would land outside are not read.
#include "romdis.h"

#include "cpu_mode.h"
#include "disasm_options.h"
#include "line_formatter.h"
#include "messages.h"
#include "note_table.h"
#include "register_annotator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int64_t addressSpace = 0x10000;
// $FF bytes behind the loaded data: the longest read past it is a note
// table found behind the last instruction (3 + 24 bytes).
constexpr int64_t guardBytes = 32;

struct Stretch {
    int64_t start;     // address of the first byte to load
    int64_t position;  // its file position
    int64_t count;     // bytes to load
};

// The part of the requested stretch that lands inside the address space.
Stretch stretchInAddressSpace(const DisasmOptions& options) {
    const int64_t start = options.start == -1 ? addressSpace - options.length : options.start;
    const int64_t skip = start < 0 ? -start : 0;
    const int64_t end = std::clamp<int64_t>(addressSpace - start, 0, options.length);
    return {start + skip, options.offset + skip, std::max<int64_t>(end - skip, 0)};
}

int64_t fileSize(FILE* in) {
    if (std::fseek(in, 0, SEEK_END) != 0) return 0;
    return std::max<long>(std::ftell(in), 0);
}

// Reads the stretch into an image followed by guard bytes; returns the
// number of bytes read.
int loadImage(FILE* in, const Stretch& stretch, std::vector<uint8_t>& image) {
    image.assign(static_cast<size_t>(stretch.count + guardBytes), 0xFF);
    if (stretch.count == 0 || std::fseek(in, static_cast<long>(stretch.position), SEEK_SET) != 0) return 0;
    return static_cast<int>(std::fread(image.data(), 1, static_cast<size_t>(stretch.count), in));
}

void listImage(const uint8_t* image, int start, int n, const DisasmOptions& options, FILE* out) {
    char line[lineBufferSize];
    for (int p = 0; p < n;) {
        int k = formatLine(image, start, p, line);
        annotateRegister(image, start, p, line, options.mappers);
        if (options.noteTables) k += detectNoteTable(image, start, p, line);
        std::fputs(line, out);
        p += k;
    }
}

}  // namespace

int romdisMain(int argc, char** argv) {
    cpuMode = CpuMode::PCEngine;
    if (argc < 2) {
        for (const char* text : usageLines) std::printf("%s\n", text);
        return -1;
    }
    FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, inputOpenFailed, argv[1]);
        return 0;
    }
    DisasmOptions options;
    options.length = fileSize(in);

    // The output file is created before any option is read. An output that
    // is the input file itself counts as one that cannot be created: opening
    // it would empty the image before it is read.
    FILE* out = stdout;
    int firstOption = 2;
    if (argc > 2 && argv[2][0] != '-') {
        std::error_code error;
        out = std::filesystem::equivalent(argv[1], argv[2], error) ? nullptr : std::fopen(argv[2], "w");
        // Large writes: a 64 KB image lists as about a megabyte of text.
        static char outputBuffer[1 << 16];
        if (out) std::setvbuf(out, outputBuffer, _IOFBF, sizeof outputBuffer);
        firstOption = 3;
    }
    readOptions(argc, argv, firstOption, options);

    const Stretch stretch = stretchInAddressSpace(options);
    std::vector<uint8_t> image;
    const int n = loadImage(in, stretch, image);
    std::fclose(in);

    const int start = static_cast<int>(stretch.start);
    std::printf(rangeLine, static_cast<unsigned>(start), static_cast<unsigned>(start + n - 1));
    if (!out) {
        std::fflush(stdout);
        std::fprintf(stderr, outputCreateFailed, argv[2]);
        return 0;
    }
    listImage(image.data(), start, n, options, out);
    if (out != stdout) std::fclose(out);
    return 0;
}
