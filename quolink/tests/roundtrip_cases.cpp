// Round trip: each example program assembled by quorel, linked by quolink
// and listed back by zlister shows the instructions of its source, in
// order, with every global symbol an instruction names at its linked
// address. The Game Boy example is left out: zlister decodes the Z80, whose
// instructions differ from the Game Boy CPU's in length as well as meaning.
#include "link_support.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

struct Example {
    std::string name;
    std::vector<std::string> sources;  // paths in the source tree, in link order
    std::vector<std::string> args;     // -a options
};

void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

const Example examples[] = {
    {"Z80", {"examples/quorel/z80.asm"}, {}},
    {"HD64180", {"examples/quorel/hd64180.asm"}, {}},
    {"R800", {"examples/quorel/r800.asm"}, {}},
    {"Cartridge", {"examples/quolink/cart.asm", "examples/quolink/text.asm", "examples/quolink/sound.asm"},
     {"-a", "_CODE=4010", "-a", "DATA=C000"}},
};

// Instructions of the Z180 and the R800 that a Z80 listing shows as bytes.
const std::set<std::string> notZ80 = {"MLT", "IN0", "OUT0", "TST", "TSTIO", "OTIM", "OTIMR", "OTDM", "OTDMR",
                                      "SLP", "MULUB", "MULUW", "MULU"};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct Instruction {
    std::string mnemonic;  // upper case
    std::string operands;  // as written
};

// The instructions of the _CODE area of a source, up to its first data.
std::vector<Instruction> codeOf(const std::string& source) {
    std::vector<Instruction> out;
    std::istringstream lines(source);
    std::string line;
    bool inCode = true, data = false;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find(';'));
        for (size_t colon; (colon = line.find(':')) != std::string::npos && line.find('"') > colon;) {
            size_t after = line.find_first_not_of(':', colon);
            line = after == std::string::npos ? "" : line.substr(after);
        }
        std::istringstream words(line);
        std::string first, rest;
        if (!(words >> first)) continue;
        std::getline(words, rest);
        if (first == ".area") inCode = rest.find("_CODE") != std::string::npos;
        if (!inCode || data || rest.find('=') != std::string::npos || first.find('=') != std::string::npos) continue;
        static const std::set<std::string> layout = {".title", ".module", ".z80", ".hd64", ".z180", ".r800", ".globl", ".area"};
        if (first[0] == '.') {
            data = !layout.count(first);
            continue;
        }
        rest.erase(0, rest.find_first_not_of(" \t"));
        out.push_back({upper(first), rest});
    }
    return out;
}

class RoundTrip : public testing::TestWithParam<Example> {};

TEST_P(RoundTrip, ListingShowsTheSource) {
    const Example& e = GetParam();
    kit::Run link;
    link.args = e.args;
    link.args.insert(link.args.end(), {"-b", "out.bin", "-i", "out.ihx", "-m", "out.map", "-y", "out.sym"});
    std::vector<std::string> sources;
    for (const std::string& path : e.sources) {
        std::string name = path.substr(path.rfind('/') + 1);
        name = name.substr(0, name.find('.'));
        sources.push_back(kit::readFile(kit::sourcePath(path)));
        link.files[name + ".o"] = quolink::assemble(name, sources.back());
        link.args.push_back(name);
    }
    kit::Result r = kit::runProgram("quolink", link);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bin = r.written["out.bin"];
    const int low = std::stoi(r.written["out.ihx"].substr(3, 4), nullptr, 16);

    std::map<std::string, std::string> globals;  // name -> "AAAA"
    std::istringstream sym(r.written["out.sym"]);
    for (std::string at, name; sym >> at >> name;) globals[name] = at.substr(3);

    // The parts of _CODE, one a module, from the map.
    std::vector<std::pair<int, int>> parts;
    std::istringstream map(r.written["out.map"]);
    std::string line;
    bool code = false;
    while (std::getline(map, line)) {
        if (line.rfind("  _CODE ", 0) == 0) {
            code = true;
        } else if (line.size() > 2 && line[2] != ' ') {
            code = false;
        } else if (code && line.size() > 20) {
            size_t at = line.find_first_not_of(' ');
            parts.emplace_back(std::stoi(line.substr(at, 4), nullptr, 16), std::stoi(line.substr(at + 6, 4), nullptr, 16));
        }
    }
    ASSERT_EQ(parts.size(), sources.size()) << r.written["out.map"];

    // zlister's lines (address, instruction text) from `from` to `to`.
    auto listing = [&](int from, int to) {
        auto option = [](const char* letter, int v) {
            char b[16];
            std::snprintf(b, sizeof b, "-%s%X", letter, v);
            return std::string(b);
        };
        kit::Run list;
        list.args = {option("s", from), option("o", from - low), option("l", to - from), "out.bin"};
        list.files = {{"out.bin", bin}};
        std::istringstream text(kit::runProgram("zlister", list).out);
        std::vector<std::pair<int, std::string>> lines;
        for (std::string l; std::getline(text, l);)
            lines.emplace_back(std::stoi(l.substr(1, 4), nullptr, 16), l.substr(l.find("\t\t") + 2));
        return lines;
    };

    for (size_t m = 0; m < sources.size(); ++m) {
        const int end = parts[m].first + parts[m].second;
        std::vector<std::pair<int, std::string>> lines = listing(parts[m].first, end);
        std::vector<Instruction> expected = codeOf(sources[m]);
        ASSERT_FALSE(expected.empty());
        size_t n = 0;
        for (const Instruction& want : expected) {
            ASSERT_LT(n, lines.size()) << e.sources[m] << ": the listing ends before " << want.mnemonic;
            const auto& [address, text] = lines[n++];
            std::string mnemonic = text.substr(0, text.find(' '));
            if (notZ80.count(want.mnemonic)) {
                // Listed as two bytes; one with a byte operand takes three,
                // and the listing starts again after it.
                EXPECT_EQ(mnemonic, ".DB") << e.sources[m] << ": " << want.mnemonic << " listed as " << text;
                bool byteOperand = want.operands.find('#') != std::string::npos || want.mnemonic == "IN0" ||
                                   want.mnemonic == "OUT0" || want.mnemonic == "TSTIO";
                if (byteOperand) {
                    lines = listing(address + 3, end);
                    n = 0;
                }
                continue;
            }
            EXPECT_EQ(mnemonic, want.mnemonic) << e.sources[m] << ": " << want.mnemonic << " " << want.operands
                                               << " listed as " << text;
            for (const auto& [name, at] : globals) {
                size_t p = want.operands.find(name);
                bool whole = p != std::string::npos && (p + name.size() == want.operands.size() ||
                                                        !std::isalnum(static_cast<unsigned char>(want.operands[p + name.size()])));
                if (whole) {
                    EXPECT_NE(text.find(at), std::string::npos) << want.operands << " listed as " << text;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Quolink, RoundTrip, testing::ValuesIn(examples),
                         [](const testing::TestParamInfo<Example>& info) { return info.param.name; });

}  // namespace
