// How an NSF's program sits in memory: RAM at $6000-$7FFF and ROM at
// $8000-$FFFF, loaded linearly at the load address or cut into 4 KB banks
// that $5FF8-$5FFF switch. FDS songs get RAM at $6000-$DFFF instead; their
// banks are copied into it on each switch, $5FF6/$5FF7 switching $6000-$7FFF.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bus_device.h"
#include "memory_map.h"
#include "nsf_header.h"

namespace wavora {

class NsfMemory : public BusDevice {
public:
    // Null when the program cannot be placed (no program bytes, or a linear
    // load below $6000).
    static std::unique_ptr<NsfMemory> create(const NsfHeader& header, const uint8_t* program, uint32_t size,
                                             MemoryMap& map);
    NsfMemory(const NsfHeader& header, MemoryMap& map);

    // Power-up contents: all RAM cleared, the program loaded, the header's
    // banks selected.
    void reset();

    uint8_t read(uint16_t address, Cycle) override { return static_cast<uint8_t>(address >> 8); }
    // A bank register: $5FF6-$5FFF select the bank of window 6-15.
    void write(uint16_t address, uint8_t value, Cycle time) override;

private:
    static constexpr uint16_t kBank = MemoryMap::kWindowSize;
    static constexpr int kFirstRamWindow = 6;

    void selectBank(int window, uint8_t bank);
    const uint8_t* bankBytes(uint8_t bank) const;

    MemoryMap& map_;
    bool fds_;
    bool banked_;
    std::array<uint8_t, 8> headerBanks_;
    std::vector<uint8_t> program_;  // banked: padded to whole banks; linear: $6000-$FFFF
    std::vector<uint8_t> ram_;      // $6000-$7FFF, or $6000-$FFFF for FDS
};

}  // namespace wavora
