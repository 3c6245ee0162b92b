// The 6502 core against our own test program (tests/nsf/cpu_check.s): every
// official opcode's results, checked by the program itself, and every cycle
// count each opcode shows, checked here against the 6502's cycle chart.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "cpu6502.h"
#include "memory_map.h"
#include "nsf_builder.h"
#include "nsf_header.h"
#include "nsf_memory.h"
#include "sound_analysis.h"

namespace wavora::test {
namespace {

// The official opcodes' cycle counts, row $x0-$xF by row; "p" marks one more
// cycle when an indexed read crosses a page, "b" a branch (2, 3 when taken,
// 4 when taken into another page), "-" an unofficial opcode.
constexpr const char* kCycleChart[16] = {
    "7  6  -  -  -  3  5  -  3  2  2  -  -  4  6  -", "2b 5p -  -  -  4  6  -  2  4p -  -  -  4p 7  -",
    "6  6  -  -  3  3  5  -  4  2  2  -  4  4  6  -", "2b 5p -  -  -  4  6  -  2  4p -  -  -  4p 7  -",
    "6  6  -  -  -  3  5  -  3  2  2  -  3  4  6  -", "2b 5p -  -  -  4  6  -  2  4p -  -  -  4p 7  -",
    "6  6  -  -  -  3  5  -  4  2  2  -  5  4  6  -", "2b 5p -  -  -  4  6  -  2  4p -  -  -  4p 7  -",
    "-  6  -  -  3  3  3  -  2  -  2  -  4  4  4  -", "2b 6  -  -  4  4  4  -  2  5  2  -  -  5  -  -",
    "2  6  2  -  3  3  3  -  2  2  2  -  4  4  4  -", "2b 5p -  -  4  4  4  -  2  4p 2  -  4p 4p 4p -",
    "2  6  -  -  3  3  5  -  2  2  2  -  4  4  6  -", "2b 5p -  -  -  4  6  -  2  4p -  -  -  4p 7  -",
    "2  6  -  -  3  3  5  -  2  2  2  -  4  4  6  -", "2b 5p -  -  -  4  6  -  2  4p -  -  -  4p 7  -",
};

// For each official opcode, every cycle count it can take.
std::map<int, std::set<int>> chartCycles()
{
    // Turns the chart into sets keyed by opcode, row * 16 + column. A cell "4" gives {4}, "5p"
    // gives {5, 6} and "2b" gives {2, 3, 4}. Unofficial opcodes get no entry, yet their "-" cells
    // still have to be present, since the column is counted by cells read.
    std::map<int, std::set<int>> out;
    for (int row = 0; row < 16; ++row) {
        std::istringstream cells(kCycleChart[row]);
        std::string cell;
        for (int column = 0; cells >> cell; ++column) {
            if (cell == "-") continue;
            const int base = cell[0] - '0';
            std::set<int>& counts = out[row * 16 + column];
            counts.insert(base);
            // Both marks allow one extra cycle; only a branch can take a second.
            if (cell.size() > 1) counts.insert(base + 1);
            if (cell.size() > 1 && cell[1] == 'b') counts.insert(base + 2);
        }
    }
    return out;
}

// A CPU with an NSF image loaded, ready to run from the init address. The image must hold a valid
// header, because the result of readNsfHeader is dereferenced unchecked, and the 128 header bytes
// are cut off before the rest goes to NsfMemory. The return address pushed at the end makes the
// program's last RTS arrive at kDone, which callers use as the stop mark. The map is declared
// before the CPU because the CPU is constructed from it.
struct Machine {
    explicit Machine(const std::string& image)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());
        header = *readNsfHeader(bytes, static_cast<uint32_t>(image.size()));
        memory = NsfMemory::create(header, bytes + 128, static_cast<uint32_t>(image.size() - 128), map);
        memory->reset();
        cpu.regs.pc = header.initAddress;
        cpu.pushReturnTo(kDone);
    }
    static constexpr uint16_t kDone = 0x3FF0;
    MemoryMap map;
    Cpu6502 cpu{map};
    NsfHeader header{};
    std::unique_ptr<NsfMemory> memory;
};

// Steps the check program one instruction at a time and collects which cycle counts each opcode
// produced, then compares them with the chart. The program judges its own results and leaves its
// verdict in zero page, where $F0 counts the cases run, $F1 the failures, $F2 holds the first
// failing case and $F3 the end mark.
TEST(CpuCheck, EveryOfficialOpcodeGivesItsResultsAndCycleCounts)
{
    Machine m(testSong("cpu_check"));
    std::map<int, std::set<int>> seen;
    // The step limit and the jam check keep a broken core from looping forever; the assertion on
    // the PC after the loop then reports it.
    for (int steps = 0; steps < 1000000 && m.cpu.regs.pc != Machine::kDone && !m.cpu.jammed; ++steps) {
        // The opcode has to be fetched before the step, which moves the PC on.
        const uint8_t opcode = m.map.read(m.cpu.regs.pc, 0);
        const Cycle before = m.cpu.time;
        const int cycles = m.cpu.step();
        // The clock must advance by exactly the count that step() returns, or the cycle sets below
        // would say nothing about real timing.
        EXPECT_EQ(m.cpu.time - before, cycles);
        seen[opcode].insert(cycles);
    }
    ASSERT_EQ(m.cpu.regs.pc, Machine::kDone) << "the program did not return";
    const auto& ram = m.map.ram();
    EXPECT_EQ(ram[0xF3], 0xAA) << "the program did not reach its end";
    EXPECT_EQ(ram[0xF1], 0) << "failures; the first is case " << int(ram[0xF2]);
    // Without a minimum, a program that skipped its cases would pass with no failures.
    EXPECT_GE(ram[0xF0], 200) << "cases run";

    const std::map<int, std::set<int>> chart = chartCycles();
    // The 6502 has 151 official opcodes, so a cell missing from or added to the chart is caught
    // here.
    EXPECT_EQ(chart.size(), 151u);
    for (const auto& [opcode, counts] : chart) {
        ASSERT_TRUE(seen.count(opcode)) << "opcode $" << std::hex << opcode << " never ran";
        // The sets must be equal, so each timing in the chart has to occur and no other may. For a
        // branch this means the program must run it not taken, taken within the page, and taken
        // into another page.
        EXPECT_EQ(seen[opcode], counts) << "opcode $" << std::hex << opcode;
    }
}

// The unofficial opcodes that tunes use, one case each: result and cycles.
struct UnofficialCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<int> program;  // at $8000, operands at $10 / $0300
    uint8_t a, x, p;           // registers before
    uint8_t memory;            // at $10 and $0300
    // The whole status byte is compared, including flags the opcode should leave alone. In SLO_zp,
    // 0x81 shifts to 0x02 and sets the carry, A becomes 0x01 | 0x02 = 0x03, and P goes from 0x24
    // to 0x25.
    uint8_t wantA, wantX, wantP, wantMemory;
    int cycles;
};

// clang-format off
const UnofficialCase kUnofficial[] = {
    {"LAX_zp", {0xA7, 0x10}, 0, 0, 0x24, 0x85, 0x85, 0x85, 0xA4, 0x85, 3},
    {"SAX_abs", {0x8F, 0x00, 0x03}, 0xF0, 0x3C, 0x24, 0x00, 0xF0, 0x3C, 0x24, 0x30, 4},
    {"SLO_zp", {0x07, 0x10}, 0x01, 0, 0x24, 0x81, 0x03, 0, 0x25, 0x02, 5},
    {"RLA_abs", {0x2F, 0x00, 0x03}, 0xFF, 0, 0x25, 0x40, 0x81, 0, 0xA4, 0x81, 6},
    {"SRE_zp", {0x47, 0x10}, 0xFF, 0, 0x24, 0x03, 0xFE, 0, 0xA5, 0x01, 5},
    {"RRA_zp", {0x67, 0x10}, 0x10, 0, 0x25, 0x02, 0x91, 0, 0xA4, 0x81, 5},
    {"DCP_abs", {0xCF, 0x00, 0x03}, 0x40, 0, 0x24, 0x41, 0x40, 0, 0x27, 0x40, 6},
    {"ISC_zp", {0xE7, 0x10}, 0x10, 0, 0x25, 0x0F, 0x00, 0, 0x27, 0x10, 5},
    {"ANC_imm", {0x0B, 0x80}, 0xFF, 0, 0x24, 0, 0x80, 0, 0xA5, 0, 2},
    {"ALR_imm", {0x4B, 0x03}, 0xFF, 0, 0x24, 0, 0x01, 0, 0x25, 0, 2},
    {"ARR_imm", {0x6B, 0xFF}, 0xC0, 0, 0x25, 0, 0xE0, 0, 0xA5, 0, 2},
    {"AXS_imm", {0xCB, 0x01}, 0x0F, 0xFF, 0x24, 0, 0x0F, 0x0E, 0x25, 0, 2},
    {"SBC_EB", {0xEB, 0x01}, 0x05, 0, 0x25, 0, 0x04, 0, 0x25, 0, 2},
    {"NOP_absX_cross", {0x1C, 0xFF, 0x02}, 0, 0x01, 0x24, 0, 0, 0x01, 0x24, 0, 5},
    {"NOP_zpX", {0x14, 0x10}, 0, 0, 0x24, 0, 0, 0, 0x24, 0, 4},
    {"NOP_imm", {0x80, 0x10}, 0, 0, 0x24, 0, 0, 0, 0x24, 0, 2},
    {"DCP_absY", {0xDB, 0x00, 0x03}, 0x40, 0, 0x24, 0x41, 0x40, 0, 0x27, 0x40, 7},
};
// clang-format on

class Unofficial : public ::testing::TestWithParam<UnofficialCase> {};

// Runs a single instruction from $8000 with the registers and memory of the case, then checks
// everything it may have changed.
TEST_P(Unofficial, GivesItsResultAndCycles)
{
    const UnofficialCase& c = GetParam();
    NsfImage image;
    for (int b : c.program) image.program += static_cast<char>(b);
    Machine m(image.bytes());
    // Both operand addresses get the same value, so a case can use either addressing mode without
    // saying which.
    m.map.write(0x10, c.memory, 0);
    m.map.ram()[0x300] = c.memory;
    m.cpu.regs.a = c.a;
    m.cpu.regs.x = c.x;
    // Y has no column in the table; with 0 here, DCP_absY on $0300 lands on the prepared byte.
    m.cpu.regs.y = 0;
    m.cpu.regs.p = c.p;
    EXPECT_EQ(m.cpu.step(), c.cycles);
    EXPECT_EQ(m.cpu.regs.a, c.wantA);
    EXPECT_EQ(m.cpu.regs.x, c.wantX);
    EXPECT_EQ(m.cpu.regs.p, c.wantP);
    // A three-byte program whose high operand byte is 0x03 worked on $0300. The others are checked
    // at $10, including NOP_absX_cross, whose base is $02FF and which must leave memory as it was.
    const uint8_t memory = c.program.size() == 3 && c.program[2] == 0x03 ? m.map.ram()[0x300] : m.map.ram()[0x10];
    EXPECT_EQ(memory, c.wantMemory);
    // The PC must have moved by the instruction's length, which matters for the NOPs that skip
    // operands.
    EXPECT_EQ(m.cpu.regs.pc, 0x8000 + c.program.size());
}

INSTANTIATE_TEST_SUITE_P(Cpu, Unofficial, ::testing::ValuesIn(kUnofficial),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CpuJam, AJamOpcodeStopsTheCpu)
{
    // Each jam opcode sits between two NOPs: the first shows that the CPU was running, and the
    // second would move the PC further if the jam were passed over.
    for (int opcode : {0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xB2, 0xD2, 0xF2}) {
        NsfImage image;
        image.program = code({0xEA, opcode, 0xEA});
        Machine m(image.bytes());
        m.cpu.run(100000, Machine::kDone);
        EXPECT_TRUE(m.cpu.jammed) << opcode;
        // The PC stays on the jam opcode itself, one byte after the NOP at $8000.
        EXPECT_EQ(m.cpu.regs.pc, 0x8001) << opcode;
        // The clock stays far below the 100000 passed to run(), so the jam ended the run early.
        EXPECT_LT(m.cpu.time, 100) << opcode;
    }
}

}  // namespace
}  // namespace wavora::test
