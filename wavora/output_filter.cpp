#include "output_filter.h"

#include <cmath>

namespace wavora {

void OutputFilter::configure(int32_t rate)
{
    const double pi = std::acos(-1.0);
    const double dt = 1.0 / rate;
    for (size_t i = 0; i < kStages.size(); ++i) {
        const double rc = 1.0 / (2 * pi * kStages[i].hz);
        states_[i] = State{};
        states_[i].coefficient = kStages[i].kind == Kind::HighPass ? rc / (rc + dt) : dt / (rc + dt);
    }
}

float OutputFilter::apply(float input)
{
    double x = input;
    for (size_t i = 0; i < kStages.size(); ++i) {
        State& s = states_[i];
        if (kStages[i].kind == Kind::HighPass)
            s.output = s.coefficient * (s.output + x - s.lastInput);
        else
            s.output += s.coefficient * (x - s.output);
        s.lastInput = x;
        x = s.output;
    }
    return static_cast<float>(x);
}

}  // namespace wavora
