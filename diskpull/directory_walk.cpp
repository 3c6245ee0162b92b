#include "directory_walk.h"

#include "directory.h"
#include "entry_kind.h"
#include "extract.h"
#include "file_pattern.h"
#include "file_time.h"
#include "host_name.h"
#include "report.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Far more levels than a disk's path length allows; a deeper tree is broken.
constexpr int maxDepth = 32;

bool anyPatternMatches(const Selection& s, const de& entry) {
    for (int p = 0; p < s.patternCount; ++p)
        if (matchesPattern(s.patterns + p * patternSize, entry)) return true;
    return false;
}

// Creates the host folder, or takes the one that is there. Anything else of
// that name, a link to a folder included, is reported and not entered, so
// that nothing lands outside the destination.
bool makeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return true;
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = error;
    reportSystemError(path.c_str());
    return false;
}

void corrupt(const char* what, const std::string& path) {
    std::printf("%s: diskimage corrupt, directory %s %s.\n", invocationName, path.c_str(), what);
}

void extractSubdirectory(const de& entry, const Selection& selection, const std::string& parent, int depth) {
    const std::string path = parent + safeHostName(plainHostName(entry));
    if (depth > maxDepth) {
        corrupt("nested too deep", path);
        return;
    }
    std::printf("%.8s.%.3s ==> %s/\n", reinterpret_cast<const char*>(entry.name),
                reinterpret_cast<const char*>(entry.ext), path.c_str());
    if (!makeFolder(path)) return;
    const Subdirectory sub = readSubdirectory(entry.cluster);
    extractDirectory(sub.entries, selection, path + "/", depth);
    if (sub.end == ChainEnd::Loops) corrupt("loops", path);
    if (sub.end == ChainEnd::RunsIntoFile) corrupt("runs into a file", path);
    // Last, as every file written inside changes the folder's time.
    setFileTime(path.c_str(), entry.time, entry.date);
}

}  // namespace

void extractDirectory(const std::vector<de>& entries, const Selection& selection, const std::string& folder,
                      int depth) {
    if (selection.recursive)
        for (const de& entry : entries)
            if (entryKind(entry) == EntryKind::File) claimFileClusters(entry);
    // Empty and deleted entries are passed over; the scan goes on to the end
    // of the directory all the same.
    for (const de& entry : entries) {
        switch (entryKind(entry)) {
        case EntryKind::File:
            if (selection.all || anyPatternMatches(selection, entry)) extractEntry(entry, folder);
            break;
        case EntryKind::Directory:
            if (selection.recursive) extractSubdirectory(entry, selection, folder, depth + 1);
            break;
        case EntryKind::Unused:
        case EntryKind::DotEntry:
        case EntryKind::Label:
            break;
        }
    }
}
