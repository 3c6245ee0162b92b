// Interrupts and DMA: the CPU's polling of /IRQ and its DMA stalls against
// the 6502's documented behaviour, with stand-in sources; then songs that
// play from interrupts, against the cycle counts the hardware gives.
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "cpu6502.h"
#include "memory_map.h"
#include "nsd_reader.h"
#include "nsf_builder.h"
#include "player.h"
#include "sound_analysis.h"

namespace wavora::test {
namespace {

struct FakeIrq : IrqSource {
    Cycle from = kNever;
    Cycle irqFrom() const override { return from; }
};

struct FakeDma : DmaSource {
    std::vector<Cycle> fetches;
    size_t taken = 0;
    int stall = 4;
    Cycle nextDma() const override { return taken < fetches.size() ? fetches[taken] : kNever; }
    int takeDma() override
    {
        ++taken;
        return stall;
    }
    void passDma(Cycle until) override
    {
        while (taken < fetches.size() && fetches[taken] < until) ++taken;
    }
};

// A CPU with a program in RAM at $0200 and the IRQ vector pointing at $0300.
struct Bench {
    explicit Bench(std::initializer_list<int> program)
    {
        map.mapWindow(15, rom.data(), false);
        rom[0xFFE] = 0x00;
        rom[0xFFF] = 0x03;
        uint16_t at = 0x200;
        for (int b : program) map.ram()[at++] = static_cast<uint8_t>(b);
        map.ram()[0x300] = 0xEA;  // the handler: NOP
        cpu.powerUp();
        cpu.regs.pc = 0x200;
        cpu.lines.addIrqSource(irq);
        cpu.lines.setDmaSource(&dma);
    }
    void irqFrom(Cycle from)
    {
        irq.from = from;
        cpu.lines.update();
    }
    void fetchesAt(std::vector<Cycle> fetches)
    {
        dma.fetches = std::move(fetches);
        cpu.lines.update();
    }
    // Runs up to `limit`, or until the CPU enters the handler.
    void runTo(Cycle limit) { cpu.run(limit, 0x0300); }
    uint8_t pushedFlags() { return map.ram()[0x100 + cpu.regs.s + 1]; }
    uint16_t pushedPc()
    {
        return static_cast<uint16_t>(map.ram()[0x100 + cpu.regs.s + 2] | map.ram()[0x100 + cpu.regs.s + 3] << 8);
    }
    std::array<uint8_t, 0x1000> rom{};
    MemoryMap map;
    Cpu6502 cpu{map};
    FakeIrq irq;
    FakeDma dma;
};

constexpr int kNop = 0xEA, kCli = 0x58, kSei = 0x78;

TEST(Irq, TakenOneInstructionAfterCli)
{
    Bench b({kCli, kNop, kNop, kNop});
    b.irqFrom(0);
    b.runTo(100);
    EXPECT_EQ(b.cpu.regs.pc, 0x300);
    EXPECT_EQ(b.pushedPc(), 0x202) << "CLI's effect waits one instruction";
    EXPECT_EQ(b.pushedFlags() & (Cpu6502::B | Cpu6502::I | Cpu6502::U), Cpu6502::U) << "B clear, the old I clear";
    EXPECT_TRUE(b.cpu.regs.p & Cpu6502::I);
    EXPECT_EQ(b.cpu.time, 2 + 2 + 7);
}

TEST(Irq, NotTakenWithISetButStillAfterSei)
{
    Bench masked({kNop, kNop, kNop});
    masked.irqFrom(0);
    masked.runTo(6);
    EXPECT_EQ(masked.cpu.regs.pc, 0x203);

    Bench b({kSei, kNop});
    b.cpu.regs.p &= ~Cpu6502::I;
    b.irqFrom(0);
    b.runTo(100);
    EXPECT_EQ(b.cpu.regs.pc, 0x300);
    EXPECT_EQ(b.pushedPc(), 0x201) << "an IRQ pending at SEI is still taken";
    EXPECT_TRUE(b.pushedFlags() & Cpu6502::I);
}

TEST(Irq, PollSeesTheLineAtTheSecondToLastCycle)
{
    for (Cycle from : {0, 1, 2}) {
        Bench b({kNop, kNop, kNop, kNop});
        b.cpu.regs.p &= ~Cpu6502::I;
        b.irqFrom(from);
        b.runTo(100);
        // NOP's poll: the end of its first cycle (cycle 0, then 2).
        EXPECT_EQ(b.pushedPc(), from == 0 ? 0x201 : 0x202) << from;
    }
    // A taken branch polls before its second cycle: low from its third is
    // seen an instruction later.
    Bench branch({0x18, 0x90, 0x00, kNop, kNop});  // CLC; BCC +0; NOP
    branch.cpu.regs.p &= ~Cpu6502::I;
    branch.irqFrom(4);
    branch.runTo(100);
    EXPECT_EQ(branch.pushedPc(), 0x204);
}

TEST(Irq, RtiRestoresIBeforeItsPoll)
{
    // The handler at $0300 is RTI; the line stays low, so the IRQ comes back at once.
    Bench b({kNop, kNop});
    b.map.ram()[0x300] = 0x40;
    b.cpu.regs.p &= ~Cpu6502::I;
    b.irqFrom(0);
    b.cpu.run(2 + 7, 0x3FF0);
    EXPECT_EQ(b.cpu.regs.pc, 0x300);
    b.cpu.run(2 + 7 + 6 + 1, 0x3FF0);
    EXPECT_EQ(b.cpu.regs.pc, 0x300) << "RTI, then the IRQ again";
    EXPECT_EQ(b.cpu.time, 2 + 7 + 6 + 7);
}

TEST(Dma, StallsByTheCycleTheFetchMeets)
{
    struct Row {
        std::initializer_list<int> program;
        Cycle fetch;
        Cycle expected;  // time after the instruction
        // clang-format off
    } rows[] = {
        {{0xAD, 0x00, 0x02}, 1, 4 + 4},        // LDA abs, a read cycle: 4
        {{0x8D, 0x00, 0x04}, 3, 4 + 3},        // STA abs, its write: one cycle's delay, 3
        {{0xEE, 0x00, 0x04}, 4, 6 + 4},        // INC abs, its first write: two cycles' delay, 4
        {{0xEE, 0x00, 0x04}, 5, 6 + 3},        // INC abs, its second write: 3
        {{0x20, 0x00, 0x03}, 3, 6 + 4},        // JSR, the first push: two writes, 4
        {{0x20, 0x00, 0x03}, 4, 6 + 3},        // JSR, the second push: 3
        {{0x20, 0x00, 0x03}, 5, 6 + 4},        // JSR, the last cycle reads: 4
    };
    // clang-format on
    for (const Row& row : rows) {
        Bench b(row.program);
        b.fetchesAt({row.fetch});
        b.cpu.run(1, 0x3FF0);
        EXPECT_EQ(b.cpu.time, row.expected) << "fetch at " << row.fetch;
        EXPECT_EQ(b.dma.taken, 1u);
    }
    // A fetch while the player waits halts nothing.
    Bench idle({kNop});
    idle.fetchesAt({10, 20});
    idle.cpu.idleUntil(30);
    EXPECT_EQ(idle.cpu.time, 30);
    EXPECT_EQ(idle.dma.taken, 2u);
}

// The writes of a log: (cycle, address, value) for cpu sync.
struct Write {
    Cycle cycle;
    uint16_t address;
    uint8_t value;
};

std::vector<Write> cpuLog(const std::string& image, int song, double seconds)
{
    const int32_t sync = 0;
    auto player =
        Player::load(reinterpret_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), &sync);
    if (!player) return {};
    player->setSongNo(song);
    player->setFrequency(48000);
    player->reset();
    for (int n = static_cast<int>(seconds * 48000); n > 0; n -= 2048) player->render(nullptr, std::min(n, 2048));
    std::vector<Write> writes;
    for (const NsdWrite& w : readNsd(player->nsdLog()).writes) writes.push_back({w.when, w.address, w.value});
    return writes;
}

std::vector<Write> writesTo(const std::vector<Write>& writes, uint16_t address)
{
    std::vector<Write> out;
    for (const Write& w : writes)
        if (w.address == address) out.push_back(w);
    return out;
}

TEST(Nsf2, NonReturningInitWithPlayFromTheNmi)
{
    const std::vector<Write> writes = cpuLog(testSong("nsf2_init"), 1, 1.0);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0].value, 0x80);
    EXPECT_EQ(writes[1].value, 0x81);
    const std::vector<Write> calls = writesTo(writes, 0x4011), counts = writesTo(writes, 0x4006);
    ASSERT_EQ(calls.size(), 60u) << "60.1 calls in a second";
    ASSERT_EQ(counts.size(), calls.size());
    for (size_t k = 0; k < calls.size(); ++k) {
        ASSERT_EQ(calls[k].value, k + 1) << "no broken register in the main loop";
        // Each NMI falls on its play tick; the main loop runs between them.
        const Cycle tick = static_cast<Cycle>(k + 1) * 16639 * 1789773 / 1000000;
        EXPECT_GE(calls[k].cycle, tick);
        EXPECT_LT(calls[k].cycle, tick + 60);
        if (k > 0) {
            EXPECT_NE(counts[k].value, counts[k - 1].value);
        }
    }
}

TEST(Nsf2, SuppressedPlay)
{
    // INIT: STY $4002; CPY #$81; BEQ *; RTS (a loop on the BEQ). PLAY: STA $4011.
    for (uint8_t flags : {0x60, 0x40}) {
        NsfImage image;
        image.program = code({0x8C, 0x02, 0x40, 0xC0, 0x81, 0xF0, 0xFE, 0x60, 0x8D, 0x11, 0x40, 0x60});
        image.play = 0x8008;
        std::string bytes = image.bytes();
        bytes[5] = 2;
        bytes[0x7C] = static_cast<char>(flags);
        const std::vector<Write> writes = cpuLog(bytes, 1, 0.5);
        ASSERT_EQ(writes.size(), flags == 0x60 ? 2u : 1u) << int(flags);
        EXPECT_EQ(writes[0].value, flags == 0x60 ? 0x80 : 0x00);
    }
}

TEST(Nsf2, PlaysFromTheTimerInterrupt)
{
    const std::vector<Write> writes = writesTo(cpuLog(testSong("nsf2_timer"), 1, 1.0), 0x4011);
    // 1789773 / 29830 = 60.0 interrupts in a second.
    ASSERT_EQ(writes.size(), 59u);
    for (size_t k = 0; k < writes.size(); ++k) {
        EXPECT_EQ(writes[k].value, k + 1);
        if (k > 0) {
            EXPECT_EQ(writes[k].cycle - writes[k - 1].cycle, 29830) << k;
        }
    }
    // INIT's STA $401D ends at cycle 18; the handler's STA $4011 ends 26
    // cycles after the interrupt begins.
    EXPECT_EQ(writes[0].cycle, 18 + 29830 + 26);
}

TEST(Nsf2, SongsThatJumpIntoThePlayersTrapsEndInBoundedTime)
{
    // INIT: CLI; JMP $3FF4 (the NMI wrapper's return), in a plain song and
    // in one with the NMI scheme; BRK through a vector into the trap page.
    for (uint8_t flags : {0x00, 0x30}) {
        for (int target : {0x3FF4, 0x3FF7, 0x3FF0}) {
            NsfImage image;
            image.program = code({0x58, 0x4C, target & 0xFF, target >> 8});
            std::string bytes = image.bytes();
            bytes[5] = 2;
            bytes[0x7C] = static_cast<char>(flags);
            const auto start = std::chrono::steady_clock::now();
            cpuLog(bytes, 1, 2.0);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << int(flags) << " " << target;
        }
    }
}

TEST(FrameIrq, PlaysFromTheFrameInterrupt)
{
    const std::vector<Write> writes = cpuLog(testSong("frame_irq"), 1, 2.0);
    const std::vector<Write> numbers = writesTo(writes, 0x4011), notes = writesTo(writes, 0x4002);
    // One interrupt every 29830 cycles (4 steps, NTSC): 119 in 2 s.
    ASSERT_EQ(numbers.size(), 119u);
    for (size_t k = 0; k < numbers.size(); ++k) {
        EXPECT_EQ(numbers[k].value, k + 1);
        if (k > 0) {
            EXPECT_EQ(numbers[k].cycle - numbers[k - 1].cycle, 29830) << k;
        }
    }
    // INIT's STA $4017 ends at cycle 24 (even: the sequence starts 3
    // cycles later); the flag rises 29828 cycles after that; the handler's
    // STA $4011 ends 31 cycles into the interrupt.
    EXPECT_EQ(numbers[0].cycle, 24 + 3 + 29828 + 31);
    ASSERT_EQ(notes.size(), 14u) << "a note every eighth interrupt";
    EXPECT_EQ(notes[0].value, 253);
    EXPECT_EQ(notes[1].value, 225);
}

TEST(DmcIrq, PlaysFromTheSampleChannelsInterrupt)
{
    const std::vector<Write> writes = writesTo(cpuLog(testSong("dmc_irq"), 1, 1.0), 0x4002);
    // The flag rises as the 17th byte is fetched; the handler's restart
    // waits for the buffer to empty, so every 17 x 8 bits of 54 cycles.
    const Cycle period = 17 * 8 * 54;
    ASSERT_EQ(writes.size(), static_cast<size_t>(1789773 / period));
    for (size_t k = 1; k < writes.size(); ++k) {
        EXPECT_EQ(writes[k].value, static_cast<uint8_t>(k + 1));
        EXPECT_EQ(writes[k].cycle - writes[k - 1].cycle, period) << k;
    }
}

// The 12-cycle loop's count until the frame flag, as the song writes it.
int frameCount(int song)
{
    const std::vector<Write> writes = cpuLog(testSong("dmc_cycles"), song, 0.1);
    const std::vector<Write> low = writesTo(writes, 0x4002), high = writesTo(writes, 0x4006);
    return low.empty() || high.empty() ? -1 : low[0].value | high[0].value << 8;
}

TEST(DmcDma, FetchesHaltTheCpu)
{
    // From the STA $4017 to the flag: 3 or 4 cycles and 29828 more; the
    // loop takes 12 cycles a turn (13 when Y counts), so 2486 turns in
    // silence.
    const int silent = frameCount(1), fetching = frameCount(2);
    EXPECT_NEAR(silent, 2486, 1);
    // With the sample playing, a byte is fetched every 8 x 54 cycles, 69 or
    // 70 of them in the count, each halting the CPU for 4 cycles: 276 to
    // 280 cycles, 23 turns fewer.
    EXPECT_NEAR(silent - fetching, 23, 1);
}

}  // namespace
}  // namespace wavora::test
