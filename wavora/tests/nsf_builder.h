// Small NSF images made inline by the tests: a header around 6502 bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace wavora::test {

struct NsfImage {
    uint16_t load = 0x8000;
    uint16_t init = 0x8000;
    uint16_t play = 0x8000;
    uint8_t songs = 1;
    uint8_t banks[8] = {};
    uint8_t region = 0;
    uint8_t expansion = 0;
    uint16_t playMicroseconds = 16639;
    std::string program;

    std::string bytes() const
    {
        std::string out(128, '\0');
        out.replace(0, 5, "NESM\x1a", 5);
        out[5] = 1;
        out[6] = static_cast<char>(songs);
        out[7] = 1;
        auto word = [&](int at, uint16_t value) {
            out[at] = static_cast<char>(value & 0xFF);
            out[at + 1] = static_cast<char>(value >> 8);
        };
        word(8, load);
        word(10, init);
        word(12, play);
        word(0x6E, playMicroseconds);
        for (int i = 0; i < 8; ++i) out[0x70 + i] = static_cast<char>(banks[i]);
        word(0x78, playMicroseconds);
        out[0x7A] = static_cast<char>(region);
        out[0x7B] = static_cast<char>(expansion);
        return out + program;
    }
};

inline std::string code(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

// INIT that starts pulse 1 at `period` with `duty` at full constant volume
// and returns; PLAY is an RTS after it.
inline NsfImage steadyPulse(uint16_t period, int duty)
{
    NsfImage image;
    image.program = code({0xA9, 0x0F,
                          0x8D, 0x15,
                          0x40,  // LDA #$0F; STA $4015
                          0xA9, 0x3F | duty << 6,
                          0x8D, 0x00,
                          0x40,  // duty, halt, volume 15
                          0xA9, 0x08,
                          0x8D, 0x01,
                          0x40,  // sweep off
                          0xA9, period & 0xFF,
                          0x8D, 0x02,
                          0x40,  // period low
                          0xA9, period >> 8,
                          0x8D, 0x03,
                          0x40,          // period high
                          0x60, 0x60});  // RTS; RTS (play)
    image.play = 0x8000 + 25;
    return image;
}

}  // namespace wavora::test
