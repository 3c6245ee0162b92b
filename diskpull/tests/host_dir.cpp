/*
 * Checks a destination tree against an expected map: filesIn reads the whole tree into memory
 * once, and expectFilesIn compares that one snapshot.
 */
#include "host_dir.h"

#include "kit_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace disk {

std::map<std::string, HostFileState> filesIn(const std::string& dir) {
    std::map<std::string, HostFileState> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir)) {
        if (!item.is_regular_file()) continue;
        // Zeroed first, so a failing stat leaves the time at 0 instead of garbage.
        struct stat st {};
        stat(item.path().c_str(), &st);
        files[std::filesystem::relative(item.path(), dir).string()] = {kit::readFile(item.path().string()),
                                                                        st.st_mtime};
    }
    return files;
}

void expectFilesIn(const std::string& dir, const std::map<std::string, HostFileState>& expected) {
    const auto written = filesIn(dir);
    // With equal counts, finding each expected name below also proves that no extra file exists. A
    // failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [host, state] : expected) {
        const auto it = written.find(host);
        ASSERT_NE(it, written.end()) << host;
        EXPECT_EQ(it->second.data, state.data) << host;
        EXPECT_EQ(it->second.mtime, state.mtime) << host;
    }
}

}  // namespace disk
