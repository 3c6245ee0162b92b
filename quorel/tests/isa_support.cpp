/*
 * Turns assembler source into comparable hexadecimal text along two separate routes. assemble runs
 * quorel and hands the object text to readObject, which gathers bytes by address, defined symbols
 * and a relocation flag; checkEncoding then compares bytesOf that image, the error lines and the
 * exit status with one test row. gnuAssemble goes through the GNU assembler, objcopy and nm
 * instead, and depends on the tools that haveGnu looks for. No state is kept between calls.
 */
#include "isa_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace isa {

namespace {

// The messages of the error letters the instruction encoder records.
const std::map<char, std::string> messages = {
    {'a', "<a> machine specific addressing or addressing mode error"},
    {'o', "<o> .org in REL area or directive / mnemonic error"},
    {'q', "<q> missing or improper operators, terminators, or delimiters"},
    {'r', "<r> relocation error"},
    {'u', "<u> undefined symbol encountered during assembly"},
};

}  // namespace

void readObject(const std::string& object, Assembled& a) {
    std::istringstream in(object);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "T") {
            std::vector<int> b;
            std::string w;
            while (words >> w) b.push_back(std::stoi(w, nullptr, 16));
            if (b.size() < 2) continue;
            int address = b[0] | b[1] << 8;
            // A relocatable byte takes two places on a T line, so these addresses match the
            // location counter only while nothing is relocated: in "T 09 00 00 00 CD" the CD lands
            // at 11, though its instruction starts at 10.
            for (size_t i = 2; i < b.size(); ++i) a.image[address + static_cast<int>(i) - 2] = b[i];
        } else if (tag == "R") {
            std::string w;
            int n = 0;
            while (words >> w) ++n;
            // Four bytes, as in "R 00 00 00 00", are the area reference alone; a fifth begins a
            // relocation entry.
            if (n > 4) a.relocated = true;
        } else if (tag == "S") {
            std::string name, def;
            words >> name >> def;
            if (def.rfind("Def", 0) == 0) a.symbols[name] = std::stoi(def.substr(3), nullptr, 16);
        }
    }
}

Assembled assemble(const std::string& source) {
    kit::Run run;
    run.args = {"-ox", "t"};
    run.files = {{"t.asm", source}};
    Assembled a;
    a.result = kit::runProgram("quorel", run);
    auto o = a.result.after.find("t.o");
    if (o != a.result.after.end()) {
        a.object = o->second;
        readObject(a.object, a);
    }
    return a;
}

// Gaps in the image leave no mark: bytes at 0 and 5 print side by side.
std::string bytesOf(const std::map<int, int>& image, int from, int to) {
    std::string out;
    for (auto it = image.lower_bound(from); it != image.end() && (to < 0 || it->first < to); ++it) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", it->second);
        if (!out.empty()) out += ' ';
        out += b;
    }
    return out;
}

std::string hexOf(const std::string& raw) {
    std::map<int, int> image;
    // Without the cast, a byte from 0x80 up could turn negative and print wrongly.
    for (size_t i = 0; i < raw.size(); ++i) image[static_cast<int>(i)] = static_cast<unsigned char>(raw[i]);
    return bytesOf(image);
}

namespace {

const std::string gnuAs = "/usr/bin/z80-unknown-coff-as";
const std::string gnuObjcopy = "/usr/bin/z80-unknown-coff-objcopy";
const std::string gnuNm = "/usr/bin/z80-unknown-coff-nm";

}  // namespace

bool haveGnu() {
    for (const std::string& p : {gnuAs, gnuObjcopy, gnuNm})
        if (access(p.c_str(), X_OK) != 0) return false;
    return true;
}

GnuOutput gnuAssemble(const std::string& march, const kit::Files& files, const std::string& main,
                      const std::vector<std::string>& extra) {
    GnuOutput out;
    kit::Run as;
    as.args = {"-march=" + march, "-o", "g.o"};
    as.args.insert(as.args.end(), extra.begin(), extra.end());
    as.args.push_back(main);
    as.files = files;
    kit::Result r = kit::runProgram(gnuAs, as);
    out.status = r.status;
    out.errors = r.err;
    // After a failed assembly bytes and labels stay empty; only status and errors are filled.
    if (r.status != 0) return out;
    const std::string object = r.written["g.o"];
    kit::Run copy;
    copy.args = {"-O", "binary", "-j", ".text", "g.o", "g.bin"};
    copy.files = {{"g.o", object}};
    out.bytes = kit::runProgram(gnuObjcopy, copy).written["g.bin"];
    kit::Run nm;
    nm.args = {"g.o"};
    nm.files = {{"g.o", object}};
    std::istringstream lines(kit::runProgram(gnuNm, nm).out);
    std::string value, kind, name;
    while (lines >> value >> kind >> name) out.labels[name] = std::stoi(value, nullptr, 16);
    return out;
}

// A letter that is not in messages makes at() throw.
std::string errorLine(int line, char letter) {
    return "t.asm:" + std::to_string(line) + ": Error: " + messages.at(letter) + "\n";
}

void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

void checkEncoding(const Encoding& e) {
    Assembled a = assemble(e.source);
    int line = e.line;
    // Counting newlines gives the last line's number if the source ends in one: "\t.r800\n\tmulub
    // a,c\n" gives 2.
    if (line == 0)
        for (char c : e.source) line += c == '\n';
    std::string err;
    for (char letter : e.errors) err += errorLine(line, letter);
    EXPECT_EQ(a.result.err, err);
    EXPECT_EQ(a.result.status, e.errors.empty() ? 0 : 2);
    EXPECT_EQ(bytesOf(a.image), e.bytes);
    // Bytes still open to the linker could match by chance, so equal text alone does not prove
    // them final.
    EXPECT_FALSE(a.relocated);
}

}  // namespace isa
