#include "host_dir.h"

#include "kit_harness.h"

#include <filesystem>
#include <sys/stat.h>

namespace disk {

std::map<std::string, HostFileState> filesIn(const std::string& dir) {
    std::map<std::string, HostFileState> files;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        struct stat st {};
        stat(item.path().c_str(), &st);
        files[item.path().filename().string()] = {kit::readFile(item.path().string()), st.st_mtime};
    }
    return files;
}

}  // namespace disk
