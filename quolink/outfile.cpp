#include "outfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Creates a file that did not exist yet beside `name` and writes `bytes`
// into it; returns its name, or an empty text with `error` set.
std::string writeTemporary(const std::string& name, const std::string& bytes, std::string& error) {
    for (int n = 0; n < 100; ++n) {
        std::string tmp = name + ".quolink-tmp" + (n ? std::to_string(n) : "");
        std::FILE* f = std::fopen(tmp.c_str(), "wbx");
        if (!f) {
            if (errno == EEXIST) continue;
            break;
        }
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        int writeErrno = errno;
        if (std::fclose(f) != 0) ok = false;
        if (ok) return tmp;
        std::remove(tmp.c_str());
        error = "cannot write " + name + ": " + std::strerror(writeErrno ? writeErrno : errno);
        return {};
    }
    error = "cannot create " + name + ": " + std::strerror(errno);
    return {};
}

}  // namespace

std::string writeOutputs(const std::vector<std::pair<std::string, std::string>>& outputs) {
    // A directory in the way would only show when the first files are in
    // place already.
    for (const auto& [name, bytes] : outputs) {
        std::error_code ec;
        if (std::filesystem::is_directory(name, ec)) return "cannot write " + name + ": it is a directory";
    }
    std::vector<std::string> temporaries;
    std::string error;
    for (const auto& [name, bytes] : outputs) {
        std::string tmp = writeTemporary(name, bytes, error);
        if (tmp.empty()) break;
        temporaries.push_back(tmp);
    }
    for (size_t i = 0; error.empty() && i < temporaries.size(); ++i)
        if (std::rename(temporaries[i].c_str(), outputs[i].first.c_str()) != 0)
            error = "cannot write " + outputs[i].first + ": " + std::strerror(errno);
    if (!error.empty())
        for (const std::string& tmp : temporaries) std::remove(tmp.c_str());
    return error;
}
