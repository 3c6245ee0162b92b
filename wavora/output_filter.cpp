#include "output_filter.h"

#include <cmath>

namespace wavora {

void OutputFilter::configure(int32_t rate)
{
    // y[n] = a (y[n-1] + x[n] - x[n-1]), with a = RC / (RC + dt).
    const double rc = 1.0 / (2 * std::acos(-1.0) * kHighPassHz);
    const double dt = 1.0 / rate;
    coefficient_ = static_cast<float>(rc / (rc + dt));
    output_ = 0;
}

}  // namespace wavora
