// The analog chain after the console's DACs, as first-order filters run at
// the output rate: high-pass at 90 Hz and 440 Hz, low-pass at 14 kHz.
#pragma once

#include <array>
#include <cstdint>

namespace wavora {

class OutputFilter {
public:
    enum class Kind : uint8_t { HighPass, LowPass };
    struct Stage {
        Kind kind;
        double hz;
    };
    static constexpr std::array<Stage, 3> kStages = {{
        {Kind::HighPass, 90.0},
        {Kind::HighPass, 440.0},
        {Kind::LowPass, 14000.0},
    }};

    void configure(int32_t rate);
    float apply(float input);

private:
    struct State {
        double coefficient = 0;
        double lastInput = 0;
        double output = 0;
    };
    std::array<State, kStages.size()> states_{};
};

}  // namespace wavora
