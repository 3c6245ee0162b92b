// What diskpull left in a destination directory given with "-d": the files,
// those in folders included, with their bytes and modification times.
#pragma once

#include <ctime>
#include <map>
#include <string>

namespace disk {

struct HostFileState {
    std::string data;
    std::time_t mtime;
};

// Keyed by the path below `dir`, e.g. "games/old/a.bas".
std::map<std::string, HostFileState> filesIn(const std::string& dir);

// Adds a test failure unless `dir` holds exactly these files, with these
// bytes and times.
void expectFilesIn(const std::string& dir, const std::map<std::string, HostFileState>& expected);

}  // namespace disk
