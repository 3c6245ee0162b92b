/*
 * Lays the program out once, in create, as a padded copy that later calls only read; reset and the
 * bank registers then decide which parts of it the CPU sees. Without FDS a switch maps a window
 * straight onto that copy, so program_ must not be resized afterwards. With FDS the bank is copied
 * into ram_, where the song may change it until the next switch or reset.
 */
#include "nsf_memory.h"

#include <algorithm>

#include "expansion_chips.h"

namespace wavora {

namespace {
constexpr uint32_t kLinearBase = 0x6000;
constexpr uint32_t kLinearSize = 0x10000 - kLinearBase;
}  // namespace

NsfMemory::NsfMemory(const NsfHeader& header, MemoryMap& map)
    : map_(map),
      fds_((header.expansion & kFdsBit) != 0),
      banked_(header.bankSwitched()),
      headerBanks_(header.banks)
{
}

std::unique_ptr<NsfMemory> NsfMemory::create(const NsfHeader& header, const uint8_t* program, uint32_t size,
                                             MemoryMap& map)
{
    auto memory = std::make_unique<NsfMemory>(header, map);
    // An empty program could make zero banks, and bankBytes would then divide by zero.
    if (size == 0) return nullptr;
    if (memory->banked_) {
        // The load address's low 12 bits pad the first bank.
        const uint32_t padding = header.loadAddress & 0xFFF;
        // Rounded up to whole banks: load address $8123 and size $2000 give ($123 + $2000 + $FFF)
        // / $1000 = 3 banks.
        const uint32_t banks = (padding + size + kBank - 1) / kBank;
        memory->program_.assign(static_cast<size_t>(banks) * kBank, 0);
        std::copy(program, program + size, memory->program_.begin() + padding);
        map.claimWrite(memory->fds_ ? 0x5FF6 : 0x5FF8, 0x5FFF, *memory, false);
    } else {
        // This also keeps the unsigned subtraction below from wrapping.
        if (header.loadAddress < kLinearBase) return nullptr;
        const uint32_t offset = header.loadAddress - kLinearBase;
        memory->program_.assign(kLinearSize, 0);
        // Bytes that would land beyond $FFFF are dropped: of $5000 bytes loaded at $C000, $4000
        // fit.
        const uint32_t fits = std::min(size, kLinearSize - offset);
        std::copy(program, program + fits, memory->program_.begin() + offset);
    }
    memory->ram_.assign(memory->fds_ ? kLinearSize : 2 * kBank, 0);
    return memory;
}

const uint8_t* NsfMemory::bankBytes(uint8_t bank) const
{
    // Bank numbers beyond the file wrap around it.
    const size_t count = program_.size() / kBank;
    return program_.data() + (bank % count) * kBank;
}

void NsfMemory::selectBank(int window, uint8_t bank)
{
    const uint8_t* bytes = bankBytes(bank);
    if (fds_) {
        std::copy(bytes, bytes + kBank, ram_.begin() + (window - kFirstRamWindow) * kBank);
    } else {
        map_.mapWindowReadOnly(window, bytes);
    }
}

// $5FF8 gives window 8, which is $8000-$8FFF.
void NsfMemory::write(uint16_t address, uint8_t value, Cycle) { selectBank(address - 0x5FF6 + kFirstRamWindow, value); }

void NsfMemory::reset()
{
    map_.ram().fill(0);
    std::fill(ram_.begin(), ram_.end(), 0);
    const int ramWindows = static_cast<int>(ram_.size() / kBank);
    for (int i = 0; i < ramWindows; ++i) {
        // FDS: RAM through $DFFF; $E000-$FFFF hold code and stay unwritable.
        const int window = kFirstRamWindow + i;
        map_.mapWindow(window, ram_.data() + i * kBank, window < 14);
    }
    if (banked_) {
        if (fds_) {
            // The last two header banks serve twice with FDS: here for $6000-$7FFF and in the loop
            // below for $E000-$FFFF.
            selectBank(6, headerBanks_[6]);
            selectBank(7, headerBanks_[7]);
        }
        for (int i = 0; i < 8; ++i) selectBank(8 + i, headerBanks_[i]);
    } else if (fds_) {
        std::copy(program_.begin(), program_.end(), ram_.begin());
    } else {
        // Program bytes below $8000 are RAM contents at start; the rest is ROM.
        std::copy(program_.begin(), program_.begin() + 2 * kBank, ram_.begin());
        // program_ starts at $6000, so $8000 lies two banks into it.
        for (int i = 0; i < 8; ++i) map_.mapWindowReadOnly(8 + i, program_.data() + (2 + i) * kBank);
    }
}

}  // namespace wavora
