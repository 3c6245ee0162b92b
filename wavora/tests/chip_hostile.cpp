// Songs that throw everything at the cartridge chips: all six switched on
// at once, with storms of random writes and reads on every chip register,
// and random program bytes. They must play to the end without a crash, an
// overrun (the sanitizer build watches) or a hang, and stay deterministic.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "nsf_builder.h"
#include "sound_analysis.h"

using namespace wavora::test;

namespace {

// Every register range the chips answer to, as (first, last).
// clang-format off
constexpr uint16_t kChipRanges[][2] = {
    {0x9000, 0x9003}, {0xA000, 0xA002}, {0xB000, 0xB002},  // VRC6
    {0x9010, 0x9010}, {0x9030, 0x9030},                    // VRC7
    {0x4023, 0x4023}, {0x4040, 0x4097},                    // FDS
    {0x5000, 0x5015}, {0x5205, 0x5206}, {0x5C00, 0x5FF5},  // MMC5
    {0x4800, 0x4800}, {0xF800, 0xF800},                    // Namco 163
    {0xC000, 0xC000}, {0xE000, 0xE000},                    // Sunsoft 5B
};
// clang-format on

// INIT and PLAY at $8000: a run of LDA #value / STA register and now and
// then LDA register, then RTS.
std::string registerStorm(unsigned seed)
{
    std::mt19937 random(seed);
    std::string code;
    for (int i = 0; i < 1500; ++i) {
        const auto& range = kChipRanges[random() % std::size(kChipRanges)];
        const uint16_t address = uint16_t(range[0] + random() % (range[1] - range[0] + 1));
        if (random() % 8 == 0) {
            code += {char(0xAD), char(address & 0xFF), char(address >> 8)};
        } else {
            code += {char(0xA9), char(random() & 0xFF), char(0x8D), char(address & 0xFF), char(address >> 8)};
        }
    }
    return code + char(0x60);
}

std::string randomBytes(unsigned seed)
{
    std::mt19937 random(seed);
    std::string code(0x4000, '\0');
    for (char& c : code) c = char(random() & 0xFF);
    return code;
}

}  // namespace

TEST(ChipHostile, StormsOfRegisterWritesPlayThrough)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        NsfImage nsf;
        nsf.expansion = 0x3F;
        nsf.program = registerStorm(seed);
        const auto start = std::chrono::steady_clock::now();
        const Samples first = renderSong(nsf.bytes(), 1, 44100, 3.0);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0) << seed;
        EXPECT_EQ(first, renderSong(nsf.bytes(), 1, 44100, 3.0)) << seed;
    }
}

TEST(ChipHostile, RandomProgramsWithEveryChipPlayThrough)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (uint8_t expansion : {0x3F, 0x04, 0x12}) {
            NsfImage nsf;
            nsf.expansion = expansion;
            nsf.program = randomBytes(seed);
            EXPECT_EQ(renderSong(nsf.bytes(), 1, 22050, 2.0).size(), 44100u) << seed;
        }
    }
}
