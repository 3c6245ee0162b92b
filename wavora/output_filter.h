// The analog chain after the console's DACs, as first-order filters run at
// the output rate. We take the Famicom's chain (the machine the cartridge
// chips belong to): a high-pass at 37 Hz; and the 14 kHz low-pass of the
// front-loading console's chain, which does not colour the music's range.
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
    static constexpr std::array<Stage, 2> kStages = {{
        {Kind::HighPass, 37.0},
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
