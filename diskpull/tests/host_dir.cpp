#include "host_dir.h"

#include "kit_harness.h"

#include <filesystem>
#include <sys/stat.h>

namespace disk {

std::map<std::string, HostFileState> filesIn(const std::string& dir) {
    std::map<std::string, HostFileState> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir)) {
        if (!item.is_regular_file()) continue;
        struct stat st {};
        stat(item.path().c_str(), &st);
        files[std::filesystem::relative(item.path(), dir).string()] = {kit::readFile(item.path().string()),
                                                                        st.st_mtime};
    }
    return files;
}

}  // namespace disk
