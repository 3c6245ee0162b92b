#include "headroom.h"

#include <array>
#include <cmath>

namespace wavora {

namespace {

struct ChipSwing {
    uint8_t bit;
    float swing;  // every channel at full level, in units of the NES chip's whole range
};

// From the chips' levels against a NES pulse at volume 15, which swings
// 0.149: VRC6 61 DAC steps of 1/15 pulse; VRC7 six channels of 1.5 pulses;
// FDS 2.4 pulses; MMC5 its two pulses (its PCM, which one game uses, is
// left to the soft limit); Namco 163 4 pulses whatever the channel count;
// Sunsoft 5B three channels of 0.49.
constexpr std::array<ChipSwing, 6> kSwings = {{
    {0x01, 0.606f},
    {0x02, 1.341f},
    {0x04, 0.358f},
    {0x08, 0.298f},
    {0x10, 0.596f},
    {0x20, 1.47f},
}};

// The mixe devices of the cartridge chips and their default levels in
// millibels (Namco 163: the quieter of the two the format gives, as our
// level is).
struct MixDevice {
    uint8_t bit;
    uint8_t device;
    int16_t defaultMillibels;
};
constexpr std::array<MixDevice, 6> kMixDevices = {{
    {0x01, 2, 0},
    {0x02, 3, 1100},
    {0x04, 4, 700},
    {0x08, 5, 0},
    {0x10, 6, 1100},
    {0x20, 7, -130},
}};

}  // namespace

float mixeFactor(uint8_t chipBit, const std::vector<MixLevel>& levels)
{
    for (const MixDevice& device : kMixDevices) {
        if (device.bit != chipBit) continue;
        float factor = 1.0f;
        for (const MixLevel& level : levels)
            if (level.device == device.device)
                factor = std::pow(10.0f, static_cast<float>(level.millibels - device.defaultMillibels) / 2000.0f);
        return factor;
    }
    return 1.0f;
}

float headroomGain(uint8_t expansion)
{
    float swing = 1.0f;  // the NES chip
    for (const ChipSwing& chip : kSwings)
        if (expansion & chip.bit) swing += chip.swing;
    return 1.0f / swing;
}

}  // namespace wavora
