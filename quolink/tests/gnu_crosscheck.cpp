// Differential test: generated programs of several modules, written once in
// quorel's syntax and once in that of the GNU assembler of binutils-z80,
// assembled and linked by quorel + quolink and by GNU as + GNU ld with every
// area at the same base address, give the same binary.
#include "link_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

namespace {

const std::string gnuAs = "/usr/bin/z80-unknown-coff-as";
const std::string gnuLd = "/usr/bin/z80-unknown-coff-ld";
const std::string gnuObjcopy = "/usr/bin/z80-unknown-coff-objcopy";

bool haveGnu() {
    for (const std::string& p : {gnuAs, gnuLd, gnuObjcopy})
        if (access(p.c_str(), X_OK) != 0) return false;
    return true;
}

// The areas of a program and the GNU sections that stand for them. Code
// goes into _CODE and CODE2 (right after it); DATA and TABLES are data.
struct AreaKind {
    std::string ours, gnu, section;
};
const AreaKind areaKinds[] = {
    {"_CODE", "\t.text", ".text"},
    {"CODE2", "\t.section code2", "code2"},
    {"DATA", "\t.data", ".data"},
    {"TABLES", "\t.section tables", "tables"},
};
constexpr int CODE = 0, CODE2 = 1;

// An instruction or data item that refers to label L, in both syntaxes.
struct Form {
    std::string ours, gnu;
    int size;
    bool branch;  // a relative branch: its target must be a code label
};

const Form codeForms[] = {
    {"call L", "call L", 3, false},
    {"call nz,L", "call nz,L", 3, false},
    {"jp L", "jp L", 3, false},
    {"jp c,L", "jp c,L", 3, false},
    {"ld hl,#L", "ld hl,L", 3, false},
    {"ld de,#L+5", "ld de,L+5", 3, false},
    {"ld (L),a", "ld (L),a", 3, false},
    {"ld a,(L)", "ld a,(L)", 3, false},
    {"ld a,#<L", "ld a,L & 0xff", 2, false},
    {"ld b,#>L", "ld b,L >> 8", 2, false},
    {"cp #<L", "cp L & 0xff", 2, false},
    {"jr L", "jr L", 2, true},
    {"jr nz,L", "jr nz,L", 2, true},
    {"djnz L", "djnz L", 2, true},
    {"push hl", "push hl", 1, false},
    {"ld a,#0x5A", "ld a,0x5A", 2, false},
};

const Form dataForms[] = {
    {".dw L", ".dw L", 2, false},
    {".dw L+3", ".dw L+3", 2, false},
    {".db <L", ".db L & 0xff", 1, false},
    {".db >L", ".db L >> 8", 1, false},
    {".db 0x42", ".db 0x42", 1, false},
};

struct Program {
    std::vector<std::string> ours, gnu;  // one source per module
    std::vector<int> areaSize = std::vector<int>(4);
};

// The form with its placeholder, the only upper-case L, replaced by `label`.
std::string replaced(const std::string& text, const std::string& label) {
    size_t at = text.find('L');
    return at == std::string::npos ? text : text.substr(0, at) + label + text.substr(at + 1);
}

// Each module has two labels in _CODE, one in CODE2 and in each data area,
// each followed by a few forms that refer to labels of any module. Code
// stays under 128 bytes in all, so that every relative branch reaches.
std::string labelName(int module, int area, int k) {
    return "l" + std::to_string(module) + "_" + std::to_string(area) + "_" + std::to_string(k);
}

Program generate(unsigned seed, int modules) {
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return rng() % n; };
    const int labelsPerArea[4] = {2, 1, 1, 1};
    std::vector<std::string> labels, codeLabels;
    for (int m = 0; m < modules; ++m)
        for (int a = 0; a < 4; ++a)
            for (int k = 0; k < labelsPerArea[a]; ++k) {
                labels.push_back(labelName(m, a, k));
                if (a <= CODE2) codeLabels.push_back(labels.back());
            }
    std::string globals;
    for (const std::string& l : labels) globals += "\t.globl " + l + "\n";

    Program p;
    for (int m = 0; m < modules; ++m) {
        std::string ours = "\t.module mod" + std::to_string(m) + "\n" + globals, gnu = globals;
        for (int a = 0; a < 4; ++a) {
            ours += "\t.area " + areaKinds[a].ours + "\n";
            gnu += areaKinds[a].gnu + "\n";
            for (int k = 0; k < labelsPerArea[a]; ++k) {
                ours += labelName(m, a, k) + "::\n";
                gnu += labelName(m, a, k) + ":\n";
                for (int f = 0; f < (a == CODE ? 3 : 2); ++f) {
                    const Form& form = a <= CODE2 ? codeForms[pick(std::size(codeForms))] : dataForms[pick(std::size(dataForms))];
                    const std::string& target = form.branch ? codeLabels[pick(codeLabels.size())] : labels[pick(labels.size())];
                    ours += "\t" + replaced(form.ours, target) + "\n";
                    gnu += "\t" + replaced(form.gnu, target) + "\n";
                    p.areaSize[a] += form.size;
                }
            }
        }
        p.ours.push_back(ours);
        p.gnu.push_back(gnu);
    }
    return p;
}

std::string hex(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04X", v);
    return b;
}

class GnuLinkCrossCheck : public testing::TestWithParam<unsigned> {};

TEST_P(GnuLinkCrossCheck, SameBinaryAsGnu) {
    if (!haveGnu()) GTEST_SKIP() << "binutils-z80 is not installed";
    const unsigned seed = GetParam();
    const int modules = 3 + static_cast<int>(seed % 2);
    Program p = generate(seed, modules);
    const int bases[4] = {0x4000, 0x4000 + p.areaSize[CODE], 0x5000, 0x5800};
    ASSERT_LT(p.areaSize[CODE] + p.areaSize[CODE2], 128);

    kit::Run ours, gnuLink;
    ours.args = {"-b", "ours.bin"};
    gnuLink.args = {"-o", "gnu.out"};
    for (int a = 0; a < 4; ++a) {
        ours.args.push_back("-a" + areaKinds[a].ours + "=" + hex(bases[a]));
        gnuLink.args.push_back("--section-start=" + areaKinds[a].section + "=0x" + hex(bases[a]));
    }
    for (int m = 0; m < modules; ++m) {
        std::string name = "m" + std::to_string(m);
        ours.files[name + ".o"] = quolink::assemble(name, p.ours[m]);
        kit::Run as;
        as.args = {"-march=z80", "-o", name + ".o", name + ".s"};
        as.files = {{name + ".s", p.gnu[m]}};
        kit::Result r = kit::runProgram(gnuAs, as);
        ASSERT_EQ(r.status, 0) << r.err << p.gnu[m];
        gnuLink.files[name + ".o"] = r.written[name + ".o"];
        ours.args.push_back(name);
        gnuLink.args.push_back(name + ".o");
    }
    kit::Result linked = kit::runProgram("quolink", ours);
    ASSERT_EQ(linked.status, 0) << linked.err;
    ASSERT_EQ(linked.err, "");
    kit::Result ld = kit::runProgram(gnuLd, gnuLink);
    ASSERT_EQ(ld.status, 0) << ld.err;
    kit::Run copy;
    copy.args = {"-O", "binary", "--gap-fill", "0xff", "gnu.out", "gnu.bin"};
    copy.files = {{"gnu.out", ld.written["gnu.out"]}};
    kit::Result bin = kit::runProgram(gnuObjcopy, copy);
    ASSERT_EQ(bin.status, 0) << bin.err;

    const std::string& mine = linked.written["ours.bin"];
    const std::string& theirs = bin.written["gnu.bin"];
    ASSERT_EQ(mine.size(), theirs.size());
    size_t at = 0;
    while (at < mine.size() && mine[at] == theirs[at]) ++at;
    std::string sources;
    for (int m = 0; m < modules; ++m) sources += "----- m" + std::to_string(m) + ".asm\n" + p.ours[m];
    EXPECT_EQ(at, mine.size()) << "first difference at " << hex(0x4000 + static_cast<int>(at)) << "\n" << sources;
}

INSTANTIATE_TEST_SUITE_P(Quolink, GnuLinkCrossCheck, testing::Range(1u, 25u));

}  // namespace
