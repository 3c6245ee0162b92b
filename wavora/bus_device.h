// Something on the CPU bus that claims a range of addresses.
#pragma once

#include <cstdint>

#include "clock.h"

namespace wavora {

class BusDevice {
public:
    virtual ~BusDevice() = default;
    // `time` is the CPU cycle of the access; a sound chip first brings its
    // output up to that time and then acts on the access.
    virtual uint8_t read(uint16_t address, Cycle time) = 0;
    virtual void write(uint16_t address, uint8_t value, Cycle time) = 0;
};

}  // namespace wavora
