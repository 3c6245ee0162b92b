// The analog chain after the console's DACs. We take the Famicom's chain,
// the machine the cartridge chips belong to: one first-order high-pass at
// 37 Hz. It runs on the synthesis's level differences, so integrating the
// steps and filtering them are one multiply-add per sample.
#pragma once

#include <cstdint>

namespace wavora {

class OutputFilter {
public:
    static constexpr double kHighPassHz = 37.0;

    void configure(int32_t rate);
    // The filtered level after a level difference of `delta`.
    float apply(float delta)
    {
        output_ = coefficient_ * (output_ + delta);
        return output_;
    }

private:
    float coefficient_ = 0;
    float output_ = 0;
};

}  // namespace wavora
