// diskpull: extracts files, chosen by MSX-DOS wildcard patterns, from the root
// directory of an MSX-DOS floppy disk image, and on request from its
// subdirectories, into host files.
#include "diskpull.h"

#include "directory.h"
#include "directory_walk.h"
#include "disk_image.h"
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
bool enterDirectory(const char* directory) {
    if (chdir(directory) != 0) {
        reportSystemError(directory);
        return false;
    }
    std::printf("Directory: %s\n", directory);
    return true;
}

}  // namespace

int diskpullMain(int argc, char** argv) {
    std::puts("diskpull version 1.0");
    if (argc > 0) invocationName = argv[0];
    if (argc < 2) {
        printUsage();
        return 1;
    }
    if (!openImage(argv[1])) return 2;

    // "-r" counts only as the word right after the image, "-d" only right
    // after that. With "-d" as the last word the wildcards would start past
    // the end of the command line: nothing is selected.
    int firstPatternWord = 2;
    const bool recursive = argc >= 3 && std::strcmp(argv[2], "-r") == 0;
    if (recursive) firstPatternWord = 3;
    if (argc > firstPatternWord && std::strcmp(argv[firstPatternWord], "-d") == 0) {
        const int directoryWord = firstPatternWord + 1;
        firstPatternWord += 2;
        if (directoryWord == argc)
            std::printf("%s: No directory supplied\n", invocationName);
        else if (!enterDirectory(argv[directoryWord])) {
            closeImage();
            return 2;
        }
    }
    const bool selectAll = firstPatternWord == argc;
    const int patternCount = argc > firstPatternWord ? argc - firstPatternWord : 0;
    std::unique_ptr<unsigned char[]> patterns;
    if (patternCount > 0) {
        patterns = safeAlloc(static_cast<size_t>(patternCount) * patternSize);
        for (int p = 0; p < patternCount; ++p) buildPattern(argv[firstPatternWord + p], patterns.get() + p * patternSize);
    }

    // "-d" as the last word selects nothing, so no folder is made either.
    const Selection selection{patterns.get(), patternCount, selectAll, recursive && firstPatternWord <= argc};
    extractDirectory(readRootDirectory(), selection, "", 0);
    closeImage();
    return 0;
}
