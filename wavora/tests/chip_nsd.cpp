// NSD logs of the chip test songs, recorded through the exported functions
// as the log writer records them: they hold every register write the
// songs' driver makes to the NES chip and to the cartridge chip, in order,
// grouped by play call (vsync) or timed in cycles (cpu), and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit_harness.h"
#include "nsd_reader.h"
#include <wavora/tunebox.h>

namespace {

using wavora::test::NsdLog;
using wavora::test::NsdWrite;
using wavora::test::readNsd;

struct Write {
    uint32_t group;  // play call (vsync logs); 0 = INIT
    uint16_t address;
    uint8_t value;
    bool operator==(const Write&) const = default;
};

std::string songImage(const std::string& name) { return kit::readFile(std::string(WAVORA_NSF_DIR) + "/" + name + ".nsf"); }

std::vector<uint8_t> recordLog(const std::string& image, int sync, int seconds)
{
    TUNEBOX_HANDLE song = TUNEBOX_StartNSD(image.data(), uint32_t(image.size()), sync);
    if (!song) throw std::runtime_error("refused");
    TUNEBOX_SetSongNo(song, 1);
    TUNEBOX_SetFrequency(song, 44100);
    TUNEBOX_Reset(song);
    for (int i = 0; i < seconds * 44100 / 2048; ++i) TUNEBOX_Render(song, nullptr, 2048);
    static std::vector<uint8_t> log;
    log.clear();
    TUNEBOX_OutputNSD(song, [](const void* bytes, int count) {
        log.insert(log.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
        return count;
    });
    TUNEBOX_Terminate(song);
    return log;
}

// The writes of a log; for cpu logs `group` holds the write's cycle.
std::vector<Write> readLog(const std::vector<uint8_t>& bytes)
{
    const NsdLog log = readNsd(bytes);
    if (log.tag != "NSD\x1a") throw std::runtime_error("no NSD log");
    std::vector<Write> writes;
    for (const NsdWrite& w : log.writes) writes.push_back({uint32_t(w.when), w.address, w.value});
    return writes;
}

// What the test songs' driver writes, read from the song data in the NSF:
// INIT at $8000 is STA repeat, JSR rewind, and rewind starts with
// LDA #<song, STA ptr, LDA #>song; records of
// (address, value) end a block with address high byte 0 and the number of
// frames to skip ($FF = finished).
std::vector<Write> driverWrites(const std::string& image, uint32_t calls)
{
    auto at = [&](uint32_t address) { return uint8_t(image.at(0x80 + address - 0x8000)); };
    const uint32_t rewind = at(0x8003) | at(0x8004) << 8;
    uint32_t ptr = at(rewind + 1) | at(rewind + 5) << 8;
    std::vector<Write> writes;
    uint32_t wait = 0;
    for (uint32_t call = 1; call <= calls; ++call) {
        if (wait == 0xFF) break;
        if (wait > 0) {
            --wait;
            continue;
        }
        for (;; ptr += 3) {
            if (at(ptr + 1) == 0) {
                wait = at(ptr + 2);
                ptr += 3;
                break;
            }
            writes.push_back({call, uint16_t(at(ptr) | at(ptr + 1) << 8), at(ptr + 2)});
        }
    }
    return writes;
}

struct Song {
    const char* name;
    int seconds;
    std::vector<Write> init;  // what INIT writes to sound registers
};

std::vector<Write> fdsInit(const std::string& image)
{
    // $4089 = $80, the 64 wave samples from the last down, $4089 = 0; the
    // samples are the table that follows INIT's code.
    std::vector<Write> w = {{0, 0x4089, 0x80}};
    const size_t table = image.find(std::string("\x60\x20\x23\x26", 4)) + 1;
    for (int i = 63; i >= 0; --i) w.push_back({0, uint16_t(0x4040 + i), uint8_t(image.at(table + size_t(i)))});
    w.push_back({0, 0x4089, 0x00});
    return w;
}

}  // namespace

TEST(ChipNsd, VsyncLogsHoldEveryWriteOfTheDriverAndOfInit)
{
    const std::vector<Song> songs = {
        {"chip_vrc6", 8, {{0, 0x9003, 0x00}}},
        {"chip_vrc7", 13, {}},
        {"chip_fds", 10, {}},
        // The multiplier and the extra RAM are not sound registers: $5002,
        // then the PCM routine's writes, with the PCM interrupt flag read
        // twice from $5010 into $5001: set by the zeros read, then cleared.
        {"chip_mmc5", 11,
         {{0, 0x5002, 0xFF}, {0, 0x5011, 0x20}, {0, 0x5010, 0x81}, {0, 0x5011, 0x7F}, {0, 0x5001, 0x80},
          {0, 0x5001, 0x00}, {0, 0x5010, 0x00}, {0, 0x5011, 0x18}}},
        {"chip_n163", 17, {}},
        {"chip_s5b", 11, {}},
        {"chip_two", 6, {}},
    };
    for (const Song& song : songs) {
        const std::string image = songImage(song.name);
        std::vector<Write> expected = std::string(song.name) == "chip_fds" ? fdsInit(image) : song.init;
        const std::vector<Write> driver = driverWrites(image, 100000);
        expected.insert(expected.end(), driver.begin(), driver.end());
        const std::vector<Write> log = readLog(recordLog(image, 1, song.seconds));
        EXPECT_EQ(log, expected) << song.name;
        const long chipWrites = std::count_if(log.begin(), log.end(), [](const Write& w) { return w.address > 0x4017; });
        EXPECT_GE(chipWrites, 20) << song.name;
    }
}

TEST(ChipNsd, CpuLogsHoldTheSameWritesInTimeOrder)
{
    for (const char* name : {"chip_vrc7", "chip_n163", "chip_fds"}) {
        const std::string image = songImage(name);
        const std::vector<Write> vsync = readLog(recordLog(image, 1, 4));
        const std::vector<Write> cpu = readLog(recordLog(image, 0, 4));
        ASSERT_EQ(cpu.size(), vsync.size()) << name;
        for (size_t i = 0; i < cpu.size(); ++i) {
            EXPECT_EQ(cpu[i].address, vsync[i].address) << name << " " << i;
            EXPECT_EQ(cpu[i].value, vsync[i].value) << name << " " << i;
            // A play call's writes fall within its frame of 16639 us.
            const double frame = cpu[i].group / (1789773 * 0.016639);
            EXPECT_GE(frame, vsync[i].group) << name << " " << i;
            EXPECT_LT(frame, vsync[i].group + 1) << name << " " << i;
        }
    }
}

TEST(ChipNsd, TheExampleSongPlaysOnTheVrc6)
{
    // The VRC6 version of the example song: its log holds the driver's
    // VRC6 writes beside the NES noise's, and it renders loud.
    const std::string image = kit::readFile(kit::sourcePath("examples/wavora-chips/lights_vrc6.nsf"));
    ASSERT_EQ(uint8_t(image.at(0x7B)), 0x01);
    const std::vector<Write> log = readLog(recordLog(image, 1, 10));
    const long vrc6 = std::count_if(log.begin(), log.end(), [](const Write& w) { return w.address >= 0x9000 && w.address <= 0xB002; });
    const long noise = std::count_if(log.begin(), log.end(), [](const Write& w) { return w.address >= 0x400C && w.address <= 0x400F; });
    EXPECT_GT(vrc6, 200);
    EXPECT_GT(noise, 50);
    TUNEBOX_HANDLE song = TUNEBOX_Load(image.data(), uint32_t(image.size()));
    ASSERT_NE(song, nullptr);
    TUNEBOX_SetSongNo(song, 1);
    TUNEBOX_SetFrequency(song, 44100);
    TUNEBOX_Reset(song);
    std::vector<int16_t> samples(2048);
    double sum = 0;
    for (int i = 0; i < 100; ++i) {
        TUNEBOX_Render(song, samples.data(), 2048);
        for (int16_t s : samples) sum += double(s) * s;
    }
    TUNEBOX_Terminate(song);
    EXPECT_GT(std::sqrt(sum / (100 * 2048)), 3000);
}
