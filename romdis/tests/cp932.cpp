/*
 * Has iconv convert a temporary copy of the text and keeps each successful result by its UTF-8
 * text, so a repeated text starts no second process.
 */
#include "cp932.h"

#include "kit_harness.h"

#include <cstdio>
#include <map>
#include <stdexcept>

std::string cp932(const std::string& utf8) {
    static std::map<std::string, std::string> converted;
    if (auto found = converted.find(utf8); found != converted.end()) return found->second;
    kit::TempDir dir;
    kit::writeFile(dir.file("in.txt"), utf8);
    const std::string command = "iconv -f UTF-8 -t CP932 '" + dir.file("in.txt") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run iconv");
    std::string out;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    // pclose yields iconv's exit status; throwing here keeps output cut short by an error out of
    // the map.
    if (pclose(pipe) != 0) throw std::runtime_error("iconv failed on: " + utf8);
    return converted[utf8] = out;
}
