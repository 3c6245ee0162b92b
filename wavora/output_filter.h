// The analog chain after the console's DACs, as first-order filters run at
// the output rate. We take the Famicom's chain (the machine the cartridge
// chips belong to): a high-pass at 37 Hz; and the 14 kHz low-pass of the
// front-loading console's chain, which does not colour the music's range.
#pragma once

#include <array>
#include <cstddef>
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
    float apply(float input)
    {
        float x = input;
        for (size_t i = 0; i < kStages.size(); ++i) {
            State& s = states_[i];
            if (kStages[i].kind == Kind::HighPass)
                s.output = s.coefficient * (s.output + x - s.lastInput);
            else
                s.output += s.coefficient * (x - s.output);
            s.lastInput = x;
            x = s.output;
        }
        return x;
    }

private:
    struct State {
        float coefficient = 0;
        float lastInput = 0;
        float output = 0;
    };
    std::array<State, kStages.size()> states_{};
};

}  // namespace wavora
