// Records the song's sound-register writes as an NSD log (the layout is
// described in docs/nsd-format.md). It sees only what the memory map
// reports, so it knows nothing of the chips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "clock.h"
#include "memory_map.h"

namespace wavora {

struct NsdSongInfo {
    uint8_t song;
    Region region;
    uint8_t expansion;
    uint32_t cpuHz;
    uint16_t playMicroseconds;
};

class NsdRecorder : public WriteObserver {
public:
    static constexpr char kTag[4] = {'N', 'S', 'D', 0x1A};
    static constexpr uint16_t kVersion = 1;
    static constexpr uint16_t kHeaderSize = 32;
    // The log stops growing here; the header then says it is truncated.
    static constexpr size_t kMaxRecordBytes = 64u << 20;
    enum Flags : uint8_t { Truncated = 0x01 };

    explicit NsdRecorder(int32_t syncType) : syncType_(syncType) {}

    // Starts an empty log for a song that restarts at cycle 0.
    void start(const NsdSongInfo& info);
    void soundWrite(uint16_t address, uint8_t value, Cycle time) override;
    // A play period began (vsync logs start a new group of writes).
    void playTick();
    // The song has been played up to this cycle.
    void playedUntil(Cycle time) { playedUntil_ = time; }
    // The whole log: header and records.
    std::vector<uint8_t> bytes() const;

private:
    bool cpuSync() const { return syncType_ == 0; }
    void closeFrame();
    bool room(size_t more);

    int32_t syncType_;
    NsdSongInfo info_{};
    std::vector<uint8_t> records_;
    std::vector<uint8_t> frame_;  // vsync: the current group's writes
    uint32_t frameWrites_ = 0;
    uint32_t writes_ = 0;
    uint32_t frames_ = 0;
    Cycle lastTime_ = 0;
    Cycle playedUntil_ = 0;
    uint8_t flags_ = 0;
};

}  // namespace wavora
