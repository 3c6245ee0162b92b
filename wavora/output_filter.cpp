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
        states_[i].coefficient = static_cast<float>(kStages[i].kind == Kind::HighPass ? rc / (rc + dt) : dt / (rc + dt));
    }
}

}  // namespace wavora
