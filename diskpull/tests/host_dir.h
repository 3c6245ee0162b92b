// What diskpull left in a destination directory given with "-d": the files
// with their bytes and modification times.
#pragma once

#include <ctime>
#include <map>
#include <string>

namespace disk {

struct HostFileState {
    std::string data;
    std::time_t mtime;
};

std::map<std::string, HostFileState> filesIn(const std::string& dir);

}  // namespace disk
