// The analog chain after the console's DACs. We take the Famicom's chain,
// the machine the cartridge chips belong to: one first-order high-pass at
// 37 Hz. It runs on the synthesis's level differences, so integrating the
// steps, filtering them and making samples of them are one pass.
#pragma once

#include <array>
#include <cstdint>

namespace wavora {

class OutputFilter {
public:
    static constexpr double kHighPassHz = 37.0;
    static constexpr int kMaxCount = 2048;  // samples per run

    // Samples are `scale` per unit of level.
    void configure(int32_t rate, float scale);
    // Filters `count` level differences into 16-bit samples, rounded and
    // held within range, and sets the differences read back to 0. Levels
    // beyond kLimitFrom in size pass the soft limit first.
    void run(float* deltas, int16_t* out, int count);

    // The soft limit: levels up to kLimitFrom pass unchanged; above it a
    // level approaches kLimitTo along a tanh curve (slope 1 at the knee)
    // and never reaches it, so no sample lands on the 16-bit limits.
    static constexpr float kLimitFrom = 24576.0f;  // 75 % of full scale
    static constexpr float kLimitTo = 32766.0f;
    static float softLimit(float level);

private:
    static constexpr int kRound = 16;  // samples worked out together

    float coefficient_ = 0;
    float scale_ = 1;
    float level_ = 0;                      // the last sample's level, times scale_
    std::array<float, kRound> powers_{};   // a^(k+1)
    std::array<float, kRound> weights_{};  // scale_ / a^k
};

}  // namespace wavora
