// The CPU's view of memory: 2 KB RAM mirrored to $1FFF, sixteen 4 KB windows
// that the loader points at RAM or ROM, and address ranges claimed by devices
// (sound chips, bank registers). A claimed address goes to its devices only.
// A device may also watch the reads of a range without claiming it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bus_device.h"

namespace wavora {

// Told of every CPU write that lands on a sound register, in order.
class WriteObserver {
public:
    virtual ~WriteObserver() = default;
    virtual void soundWrite(uint16_t address, uint8_t value, Cycle time) = 0;
};

// Told of every read of a watched range with the byte read, whoever answers.
class ReadWatcher {
public:
    virtual ~ReadWatcher() = default;
    virtual void readSeen(uint16_t address, uint8_t value, Cycle time) = 0;
};

class MemoryMap {
public:
    static constexpr int kWindowCount = 16;
    static constexpr uint16_t kWindowSize = 0x1000;

    uint8_t read(uint16_t address, Cycle time)
    {
        if (address < 0x2000) return ram_[address & 0x7FF];
        if (readClaimed_[address >> 8]) return claimedRead(address, time);
        const uint8_t* window = readWindow_[address >> 12];
        return window ? window[address & 0xFFF] : static_cast<uint8_t>(address >> 8);
    }

    void write(uint16_t address, uint8_t value, Cycle time)
    {
        if (address < 0x2000) {
            ram_[address & 0x7FF] = value;
            return;
        }
        if (writeClaimed_[address >> 8] && claimedWrite(address, value, time)) return;
        if (uint8_t* window = writeWindow_[address >> 12]) window[address & 0xFFF] = value;
    }

    // What the window holds at `address`, whatever claims it (above $1FFF).
    uint8_t windowByte(uint16_t address) const
    {
        const uint8_t* window = readWindow_[address >> 12];
        return window ? window[address & 0xFFF] : static_cast<uint8_t>(address >> 8);
    }

    // Devices see reads/writes of [first, last]; several may claim one address.
    void claimRead(uint16_t first, uint16_t last, BusDevice& device);
    // A sound register's writes are also reported to the observer.
    void claimWrite(uint16_t first, uint16_t last, BusDevice& device, bool soundRegister);
    // Starts (`on`) or stops telling `watcher` of the reads of [first, last].
    // Watched pages take the claimed path, so the reads of other pages cost
    // nothing more. A watcher must not change the watches from readSeen.
    void watchReads(uint16_t first, uint16_t last, ReadWatcher& watcher, bool on);
    // Points window `index` ($1000 * index) at 4 KB of bytes, or unmaps it.
    void mapWindow(int index, uint8_t* bytes, bool writable);
    void mapWindowReadOnly(int index, const uint8_t* bytes);

    // The observer sees CPU writes only while recording is on, so the
    // player's own register set-up stays out of the log.
    void setObserver(WriteObserver* observer) { observer_ = observer; }
    void setRecording(bool on) { recording_ = on; }

    std::array<uint8_t, 0x800>& ram() { return ram_; }

private:
    struct Claim {
        uint16_t first;
        uint16_t last;
        BusDevice* device;
        bool sound;
    };
    struct Watch {
        uint16_t first;
        uint16_t last;
        ReadWatcher* watcher;
        bool operator==(const Watch&) const = default;
    };
    uint8_t claimedRead(uint16_t address, Cycle time);
    uint8_t answerRead(uint16_t address, Cycle time);
    bool claimedWrite(uint16_t address, uint8_t value, Cycle time);
    static void markPages(std::array<bool, 256>& pages, uint16_t first, uint16_t last);
    void markReadPages();

    std::array<uint8_t, 0x800> ram_{};
    std::array<const uint8_t*, kWindowCount> readWindow_{};
    std::array<uint8_t*, kWindowCount> writeWindow_{};
    std::array<bool, 256> readClaimed_{};  // claimed or watched
    std::array<bool, 256> writeClaimed_{};
    std::vector<Claim> reads_;
    std::vector<Claim> writes_;
    std::vector<Watch> watches_;
    WriteObserver* observer_ = nullptr;
    bool recording_ = false;
};

}  // namespace wavora
