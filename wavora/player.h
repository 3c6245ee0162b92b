// The play scheme: one NSF song on the CPU, its memory and its sound chips.
// INIT runs with A = song - 1 and X = region; PLAY is then started on every
// tick of the header's play period. A routine still running at a tick is
// left to continue (that tick's call is skipped), so no routine is waited
// on for ever and every render call takes bounded time. A jam opcode stops
// the CPU; the chips keep playing what they were last told.
//
// Version 2 songs may ask for more: with non-returning INIT, INIT runs with
// Y = $80 and returns, then runs again with Y = $81 and may never return,
// while each tick enters PLAY from an NMI (the wrapper saves A, X and Y and
// returns with RTI; a tick while PLAY still runs is lost); with suppressed
// PLAY no PLAY is called. IRQs reach the CPU whenever I is clear, also
// while it waits between routines.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cpu6502.h"
#include "memory_map.h"
#include "mixer.h"
#include "nsd_recorder.h"
#include "nsf2_devices.h"
#include "nsf_file.h"
#include "nsf_memory.h"
#include "sound_chip.h"

namespace wavora {

class Player {
public:
    // Null when the image is not a playable NSF. A recorder is made when
    // `syncType` is given. `channelGains` scale the sound chips' outputs, in
    // the order of channelNames() (1 for those not given).
    static std::unique_ptr<Player> load(const uint8_t* image, uint32_t length, const int32_t* syncType,
                                        std::span<const float> channelGains = {});

    Player(const NsfFile& file, uint32_t cpuHz);

    // What the file tells of its tracks.
    const NsfFile& file() const { return file_; }
    // The sound chips the song plays, the NES chip first: its channels.
    std::vector<const char*> channelNames() const;
    // The song number, rate and fade of `other`.
    void takeSettings(const Player& other);

    void setSongNo(int32_t songNo) { songNo_ = songNo; }
    // Rates are held within [kMinRate, kMaxRate].
    void setFrequency(int32_t rate);
    void reset();
    // At most BandLimitedSynth::kMaxSamples; a null buffer only advances time.
    void render(int16_t* buffer, int32_t count);
    // Empty when no log is recorded.
    std::vector<uint8_t> nsdLog() const;
    // From `startMs` after the reset the output falls linearly to silence
    // over `lengthMs` and stays silent; a negative start turns the fade off.
    // Takes effect at the next reset.
    void setFade(int32_t startMs, int32_t lengthMs);

    static constexpr int32_t kMinRate = 1000;
    static constexpr int32_t kMaxRate = 384000;

private:
    // Routines return into this page, where nothing is mapped: INIT and
    // PLAY to the first address, PLAY entered from the NMI to the second.
    static constexpr uint16_t kTrapPage = 0x3FF0;
    static constexpr uint16_t kReturnAddress = kTrapPage;
    static constexpr uint16_t kNmiReturnAddress = kTrapPage + 4;

    // Where a non-returning INIT song stands.
    enum class Stage { FirstInit, Running };

    // Jammed, or in the trap page: a routine has returned (or the song has
    // jumped there, where nothing runs).
    bool idle() const { return cpu_.jammed || (cpu_.regs.pc & 0xFFF0) == kTrapPage; }
    bool nmiPlay() const { return header_.nsf2Flags & NsfHeader::NonReturningInit; }
    Cycle tickTime(int64_t tick) const;
    void call(uint16_t address);
    void callInit(uint8_t y);
    void advanceTo(Cycle end);
    // The CPU stopped in the trap page: a routine has returned.
    void returned();
    void playTick();
    void playerWrite(uint16_t address, uint8_t value);
    void applyFade(int16_t* buffer, int32_t count);

    NsfFile file_;
    const NsfHeader& header_ = file_.header;
    uint32_t cpuHz_;
    MemoryMap memory_;
    Cpu6502 cpu_{memory_};
    Mixer mixer_;
    std::unique_ptr<NsfMemory> nsfMemory_;
    std::vector<std::unique_ptr<SoundChip>> chips_;
    std::unique_ptr<VectorOverlay> overlay_;
    std::unique_ptr<IrqTimer> timer_;
    std::unique_ptr<NsdRecorder> recorder_;
    int32_t songNo_ = 1;
    int32_t rate_ = 44100;
    int64_t tick_ = 0;
    Cycle nextTick_ = kNever;
    Stage stage_ = Stage::Running;
    bool inNmi_ = false;                   // PLAY runs from the NMI
    Cpu6502::Registers savedRegisters_{};  // A, X and Y as the NMI found them
    int32_t fadeStartMs_ = -1;
    int32_t fadeLengthMs_ = 0;
    int64_t sampleCount_ = 0;  // samples rendered since the reset
    int64_t fadeStart_ = 0;    // in samples
    int64_t fadeLength_ = 0;
};

}  // namespace wavora
