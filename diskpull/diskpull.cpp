// diskpull: extracts files, chosen by MSX-DOS wildcard patterns, from the root
// directory of an MSX-DOS floppy disk image into host files.
#include "disk_image.h"
#include "extract.h"
#include "file_pattern.h"
#include "report.h"
#include "safe_alloc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

void printUsage() {
    std::puts("Extract files from a diskimage used with Kalemu.");
    std::printf("Usage: %s <diskimage> [-d <directory>] [<fspec1>] [<spec2>] ...\n", invocationName);
    std::puts("Use -d <directory> to speify destintion directory.");
    std::puts("If <fspec>'s  are given only the files matching at least one ");
    std::puts("  of the <fspec>'s are extracted, following MSX-DOS-rules.");
    std::puts("Otherwise all files are extracted");
}

// Host files land in the directory entered here; the image is already open.
void enterDirectory(const char* directory) {
    if (chdir(directory) != 0) {
        reportSystemError(directory);
        std::exit(2);
    }
    std::printf("Directory: %s\n", directory);
}

bool anyPatternMatches(const unsigned char* patterns, int count, const de& entry) {
    for (int p = 0; p < count; ++p)
        if (matchesPattern(patterns + p * patternSize, entry)) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::puts("diskpull version 1.0");
    if (argc > 0) invocationName = argv[0];
    if (argc < 2) {
        printUsage();
        return 1;
    }
    openImage(argv[1]);

    // With "-d" as the last word the wildcards would start past the end
    // of the command line: nothing is selected.
    int firstPatternWord = 2;
    if (argc >= 3 && std::strcmp(argv[2], "-d") == 0) {
        firstPatternWord = 4;
        if (argc == 3)
            std::printf("%s: No directory supplied\n", invocationName);
        else
            enterDirectory(argv[3]);
    }
    const bool selectAll = firstPatternWord == argc;
    const int patternCount = argc > firstPatternWord ? argc - firstPatternWord : 0;
    std::unique_ptr<unsigned char[]> patterns;
    if (patternCount > 0) {
        patterns = safeAlloc(static_cast<size_t>(patternCount) * patternSize);
        for (int p = 0; p < patternCount; ++p) buildPattern(argv[firstPatternWord + p], patterns.get() + p * patternSize);
    }

    // Empty and deleted entries are passed over; the scan goes on to the end
    // of the root directory all the same.
    const Geometry& g = imageGeometry();
    for (uint32_t i = 0; g.rootStart + 32L * i < g.dataStart; ++i) {
        const de entry = readEntry(i);
        if (entry.name[0] == 0x00 || entry.name[0] == 0xE5) continue;
        if (selectAll || anyPatternMatches(patterns.get(), patternCount, entry)) extractEntry(entry);
    }
    closeImage();
    return 0;
}
