// The analog chain after the console's DACs. We take the Famicom's chain,
// the machine the cartridge chips belong to: one first-order high-pass at
// 37 Hz. It runs on the synthesis's level differences, so integrating the
// steps, filtering them and making samples of them are one pass.
#pragma once

#include <cstdint>

namespace wavora {

class OutputFilter {
public:
    static constexpr double kHighPassHz = 37.0;
    static constexpr int kMaxCount = 2048;  // samples per run

    void configure(int32_t rate);
    // Filters `count` level differences into 16-bit samples of `scale` per
    // unit of level, rounded and held within range, and sets the
    // differences read back to 0.
    void run(float* deltas, int16_t* out, int count, float scale);

private:
    float coefficient_ = 0;
    float output_ = 0;
};

}  // namespace wavora
