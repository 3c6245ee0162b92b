// The memory map and the NSF's place in it: RAM mirrors, claimed ranges,
// read watchers and the sound-write observer, linear and banked loading,
// FDS RAM, the header.
#include <gtest/gtest.h>

#include "memory_map.h"
#include "nsf_builder.h"
#include "nsf_header.h"
#include "nsf_memory.h"

namespace wavora::test {
namespace {

// Stands in for a chip and for the sound observer, with a list for each role. A read answers with
// the low byte of its address, which tells it apart from an unclaimed address, where the high byte
// comes back.
struct Recorder : BusDevice, WriteObserver {
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    std::vector<std::pair<uint16_t, uint8_t>> sound;
    uint8_t read(uint16_t address, Cycle) override { return static_cast<uint8_t>(address & 0xFF); }
    void write(uint16_t address, uint8_t value, Cycle) override { writes.push_back({address, value}); }
    void soundWrite(uint16_t address, uint8_t value, Cycle) override { sound.push_back({address, value}); }
};

TEST(MemoryMap, RamIsMirroredToTheTopOf8K)
{
    MemoryMap map;
    // The 2 KB of RAM repeat up to $1FFF: $1805 and $07FF leave $0005, the cell that each read
    // below must find.
    map.write(0x1805, 0x42, 0);
    EXPECT_EQ(map.read(0x0005, 0), 0x42);
    EXPECT_EQ(map.read(0x0805, 0), 0x42);
    EXPECT_EQ(map.read(0x1005, 0), 0x42);
}

TEST(MemoryMap, ClaimedAddressesGoToEveryClaimingDeviceOnly)
{
    MemoryMap map;
    Recorder a, b, observer;
    std::array<uint8_t, 0x1000> page{};
    // Window 9 is the 4 KB at $9000, so page[2] lies under the claimed $9002 and page[4] under the
    // free $9004.
    map.mapWindow(9, page.data(), true);
    map.claimWrite(0x9000, 0x9003, a, true);
    map.claimWrite(0x9002, 0x9002, b, false);
    map.claimRead(0x4015, 0x4015, a);
    map.setObserver(&observer);
    map.setRecording(true);
    map.write(0x9002, 0x11, 0);
    map.write(0x9004, 0x22, 0);
    map.write(0x9001, 0x33, 0);
    EXPECT_EQ(a.writes, (std::vector<std::pair<uint16_t, uint8_t>>{{0x9002, 0x11}, {0x9001, 0x33}}));
    EXPECT_EQ(b.writes, (std::vector<std::pair<uint16_t, uint8_t>>{{0x9002, 0x11}}));
    // The observer hears $9002 once although two devices receive it, and does not hear the plain
    // RAM write to $9004.
    EXPECT_EQ(observer.sound, a.writes);
    EXPECT_EQ(page[2], 0);  // the claimed address does not reach the RAM beneath
    EXPECT_EQ(page[4], 0x22);
    EXPECT_EQ(map.read(0x4015, 0), 0x15);
    EXPECT_EQ(map.read(0x4016, 0), 0x40);  // nothing there: the high address byte
    map.setRecording(false);
    // The write still goes to the device; with recording off the observer's list stays at its two
    // entries.
    map.write(0x9000, 0x44, 0);
    EXPECT_EQ(observer.sound.size(), 2u);
}

// Is told the value after the read and returns nothing, so it cannot change what the CPU gets.
struct Watcher : ReadWatcher {
    std::vector<std::pair<uint16_t, uint8_t>> seen;
    void readSeen(uint16_t address, uint8_t value, Cycle) override { seen.push_back({address, value}); }
};

TEST(MemoryMap, WatchersSeeTheReadsOfTheirRangeWhileTheyWatch)
{
    MemoryMap map;
    Recorder device;
    Watcher watcher;
    std::array<uint8_t, 0x1000> page{};
    page[0x123] = 0x5A;
    map.mapWindowReadOnly(8, page.data());
    map.claimRead(0x8200, 0x8200, device);
    map.watchReads(0x8100, 0x8FFF, watcher, true);
    map.watchReads(0x8100, 0x8FFF, watcher, true);  // once is enough
    // What is read stays as it was: the window's byte, the device's answer.
    EXPECT_EQ(map.read(0x8123, 0), 0x5A);
    EXPECT_EQ(map.read(0x8200, 0), 0x00);
    EXPECT_EQ(map.read(0x80FF, 0), 0x00);  // outside the range, on a watched page
    EXPECT_EQ(map.read(0x9000, 0), 0x90);  // unmapped, outside
    map.write(0x8124, 0x11, 0);            // writes are not reads
    EXPECT_EQ(watcher.seen, (std::vector<std::pair<uint16_t, uint8_t>>{{0x8123, 0x5A}, {0x8200, 0x00}}));
    // One call ends the watch although it was asked for twice; the list must stay at two entries
    // through the reads that follow.
    map.watchReads(0x8100, 0x8FFF, watcher, false);
    EXPECT_EQ(map.read(0x8123, 0), 0x5A);
    EXPECT_EQ(map.read(0x8200, 0), 0x00);  // the claim outlives the watch
    EXPECT_EQ(watcher.seen.size(), 2u);
}

// Builds an image and loads it as a player would: header first, then the program from byte 128.
// `memory` stays null when the program is refused, so tests check it before reading the map. It is
// declared last and therefore destroyed first, while the map and the bytes it was created from
// still exist.
struct Loaded {
    explicit Loaded(const NsfImage& image)
    {
        bytes = image.bytes();
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        header = *readNsfHeader(data, static_cast<uint32_t>(bytes.size()));
        memory = NsfMemory::create(header, data + 128, static_cast<uint32_t>(bytes.size() - 128), map);
        if (memory) memory->reset();
    }
    std::string bytes;
    MemoryMap map;
    NsfHeader header{};
    std::unique_ptr<NsfMemory> memory;
};

TEST(NsfMemory, LinearProgramSitsAtTheLoadAddress)
{
    NsfImage image;
    image.load = 0x8123;
    image.program = code({0x11, 0x22, 0x33});
    Loaded m(image);
    ASSERT_TRUE(m.memory);
    EXPECT_EQ(m.map.read(0x8122, 0), 0x00);
    EXPECT_EQ(m.map.read(0x8123, 0), 0x11);
    EXPECT_EQ(m.map.read(0x8125, 0), 0x33);
    m.map.write(0x8123, 0x99, 0);
    EXPECT_EQ(m.map.read(0x8123, 0), 0x11) << "ROM is not writable";
    m.map.write(0x6000, 0x77, 0);
    m.map.write(0x7FFF, 0x78, 0);
    EXPECT_EQ(m.map.read(0x6000, 0), 0x77);
    EXPECT_EQ(m.map.read(0x7FFF, 0), 0x78);
}

TEST(NsfMemory, ProgramLongerThanTheAddressSpaceIsCut)
{
    NsfImage image;
    // Only two bytes fit: 1 at $FFFE and 2 at $FFFF. The 3 and 4 are dropped and must not turn up
    // at $0000.
    image.load = 0xFFFE;
    image.program = code({1, 2, 3, 4});
    Loaded m(image);
    ASSERT_TRUE(m.memory);
    EXPECT_EQ(m.map.read(0xFFFF, 0), 2);
    EXPECT_EQ(m.map.read(0x0000, 0), 0) << "no wrap into RAM";
}

TEST(NsfMemory, UnplaceableProgramsAreRefused)
{
    NsfImage low;
    // $5000 lies below the space where a song without expansion chips can have its program.
    low.load = 0x5000;
    low.program = code({0x60});
    EXPECT_FALSE(Loaded(low).memory);
    NsfImage empty;
    EXPECT_FALSE(Loaded(empty).memory);
}

// Banks of 4 KB each, bank n's first byte = n; the load address's low 12
// bits pad the first bank.
NsfImage bankedImage(int banks, uint16_t load)
{
    NsfImage image;
    image.load = load;
    const int padding = load & 0xFFF;
    // The padding is not stored in the file. For two banks at $8400 it is $400, so the program has
    // $1C00 bytes and bank 1 begins at offset $C00.
    std::string program(static_cast<size_t>(banks * 0x1000 - padding), '\0');
    for (int bank = 0; bank < banks; ++bank)
        if (bank * 0x1000 - padding >= 0) program[bank * 0x1000 - padding] = static_cast<char>(0xB0 + bank);
    // Marks the byte at the load address. Without padding it replaces bank 0's $B0, so bank 0 is
    // recognised by $AA; with padding the loop skips bank 0, whose start is not in the file.
    program[0] = static_cast<char>(0xAA);
    image.program = program;
    // Three banks give the header 0, 1, 2, 0, 1, 2, 0, 1.
    for (int i = 0; i < 8; ++i) image.banks[i] = static_cast<uint8_t>(i % banks);
    return image;
}

TEST(NsfMemory, BanksFollowTheHeaderAndTheBankRegisters)
{
    Loaded m(bankedImage(3, 0x8000));
    ASSERT_TRUE(m.memory);
    EXPECT_EQ(m.map.read(0x8000, 0), 0xAA);
    EXPECT_EQ(m.map.read(0x9000, 0), 0xB1);
    EXPECT_EQ(m.map.read(0xA000, 0), 0xB2);
    EXPECT_EQ(m.map.read(0xB000, 0), 0xAA);  // header byte 3 = bank 0
    // The registers $5FF8 to $5FFF each switch one 4 KB window from $8000 up, so the last one
    // moves $F000 from bank 1 to bank 2.
    m.map.write(0x5FFF, 2, 0);
    EXPECT_EQ(m.map.read(0xF000, 0), 0xB2);
    m.map.write(0x5FF8, 4, 0);  // beyond the file: wraps to bank 1
    EXPECT_EQ(m.map.read(0x8000, 0), 0xB1);
    m.map.write(0x5FF8, 255, 0);  // 255 mod 3 = 0
    EXPECT_EQ(m.map.read(0x8000, 0), 0xAA);
}

TEST(NsfMemory, LoadAddressPadsTheFirstBank)
{
    Loaded m(bankedImage(2, 0x8400));
    ASSERT_TRUE(m.memory);
    EXPECT_EQ(m.map.read(0x8000, 0), 0x00);
    EXPECT_EQ(m.map.read(0x8400, 0), 0xAA);
    EXPECT_EQ(m.map.read(0x9000, 0), 0xB1);
}

TEST(NsfMemory, FdsSongsHaveRamFrom6000ToDFFF)
{
    NsfImage image = bankedImage(4, 0x8000);
    image.expansion = 0x04;
    // Swaps the last two banks, which would be 2 and 3 by default, so that $6000 and $7000 show
    // that they follow these header bytes.
    image.banks[6] = 3;
    image.banks[7] = 2;
    Loaded m(image);
    ASSERT_TRUE(m.memory);
    // $5FF6/$5FF7 start with the banks of $E000/$F000.
    EXPECT_EQ(m.map.read(0x6000, 0), 0xB3);
    EXPECT_EQ(m.map.read(0x7000, 0), 0xB2);
    EXPECT_EQ(m.map.read(0xE000, 0), 0xB3);
    m.map.write(0x9000, 0x55, 0);
    m.map.write(0xDFFF, 0x56, 0);
    m.map.write(0xE000, 0x57, 0);
    EXPECT_EQ(m.map.read(0x9000, 0), 0x55);
    EXPECT_EQ(m.map.read(0xDFFF, 0), 0x56);
    EXPECT_EQ(m.map.read(0xE000, 0), 0xB3) << "$E000-$FFFF is not writable";
    m.map.write(0x5FF6, 1, 0);  // copies bank 1 into $6000-$6FFF
    EXPECT_EQ(m.map.read(0x6000, 0), 0xB1);
    // The $55 written to $9000 above must give way to bank 1's first byte, or one song's changes
    // would remain for the next.
    m.memory->reset();
    EXPECT_EQ(m.map.read(0x9000, 0), 0xB1) << "reset reloads the banks";
}

TEST(NsfMemory, FdsSongsMayLoadLinearlyBelow8000)
{
    NsfImage image;
    image.expansion = 0x04;
    // The same kind of unbanked program is placed below $8000 here because the FDS expansion bit
    // is set.
    image.load = 0x6000;
    image.program = code({0x12, 0x34});
    Loaded m(image);
    ASSERT_TRUE(m.memory);
    EXPECT_EQ(m.map.read(0x6000, 0), 0x12);
    EXPECT_EQ(m.map.read(0x6001, 0), 0x34);
}

TEST(NsfHeader, FieldsAndRegion)
{
    NsfImage image;
    image.songs = 7;
    image.region = 1;
    image.playMicroseconds = 0;
    image.program = code({0x60});
    const std::string bytes = image.bytes();
    // 129 bytes are the 128 of the header and one of program; below, 127 is one short of a header
    // and is refused.
    const auto header = readNsfHeader(reinterpret_cast<const uint8_t*>(bytes.data()), 129);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->songCount, 7);
    EXPECT_EQ(header->region(), Region::Pal);
    EXPECT_EQ(header->playMicroseconds(), 19997) << "0 means the region's frame";
    EXPECT_FALSE(header->bankSwitched());
    EXPECT_FALSE(readNsfHeader(reinterpret_cast<const uint8_t*>(bytes.data()), 127));
    std::string dual = bytes;
    // Region 1 was PAL above; 3 also sets the bit for songs that suit both, and these play as
    // NTSC.
    dual[0x7A] = 3;
    EXPECT_EQ(readNsfHeader(reinterpret_cast<const uint8_t*>(dual.data()), 129)->region(), Region::Ntsc);
}

}  // namespace
}  // namespace wavora::test
