// quolink: links the object files of the assembler into a memory image and
// writes it as Intel HEX or raw binary, with a map and a symbol file on
// request. Exit status 0 linked, 1 usage, 2 link errors, 3 a file that
// cannot be read or written.
#include "quolink.h"

#include "link.h"
#include "options.h"
#include "outfile.h"
#include "outputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>

namespace {

bool readFile(const std::string& name, std::string& out, std::string& why) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    bool failed = std::ferror(f);
    why = std::strerror(errno);
    std::fclose(f);
    return !failed;
}

int report(const std::vector<std::string>& messages, int status) {
    for (const std::string& m : messages) std::cerr << "quolink: " << m << "\n";
    return status;
}

// Reads every object; returns 0, 2 (a malformed object) or 3 (a file that
// cannot be read).
int readObjects(const Options& o, Link& link) {
    std::vector<std::string> messages;
    int status = 0;
    for (const std::string& name : o.objects) {
        std::string contents, why;
        if (!readFile(name, contents, why)) {
            messages.push_back("cannot read " + name + ": " + why);
            status = 3;
            continue;
        }
        Module m;
        std::string error = readObject(name, contents, m);
        if (!error.empty()) {
            messages.push_back(error);
            status = std::max(status, 2);
            continue;
        }
        link.modules.push_back(std::move(m));
    }
    return report(messages, status);
}

}  // namespace

int quolinkMain(int argc, char** argv) {
    Options o;
    std::string error = parseOptions(argc, argv, o);
    if (!error.empty() || o.objects.empty()) {
        if (!error.empty()) std::cerr << "quolink: " << error << "\n";
        std::cerr << usageText;
        return 1;
    }
    if (o.hexFile.empty() && o.binFile.empty()) o.hexFile = withExtension(o.objects.front(), ".ihx", true);
    std::set<std::string> names;
    for (const std::string* f : {&o.hexFile, &o.binFile, &o.mapFile, &o.symFile})
        if (!f->empty() && !names.insert(*f).second) {
            std::cerr << "quolink: " << *f << " is named for two outputs\n" << usageText;
            return 1;
        }

    Link link;
    link.areaBases = o.areaBases;
    link.symbolValues = o.symbolValues;
    if (int status = readObjects(o, link)) return status;
    for (void (*stage)(Link&) : {placeAreas, resolveGlobals, relocate}) {
        stage(link);
        if (!link.errors.empty()) return report(link.errors, 2);
    }

    std::vector<std::pair<std::string, std::string>> outputs;
    if (!o.hexFile.empty()) outputs.emplace_back(o.hexFile, intelHex(link));
    if (!o.binFile.empty()) outputs.emplace_back(o.binFile, binaryImage(link, o.fill));
    if (!o.mapFile.empty()) outputs.emplace_back(o.mapFile, mapFile(link));
    if (!o.symFile.empty()) outputs.emplace_back(o.symFile, symbolFile(link));
    error = writeOutputs(outputs);
    if (!error.empty()) return report({error}, 3);
    return 0;
}
