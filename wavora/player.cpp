/*
 * Plays one song by running the CPU from tick to tick and turning what the chips produce into
 * samples. load builds the memory and the chips; reset must follow before the first render, since
 * it configures the mixer, sets the registers and calls INIT. render asks the mixer which cycle
 * completes the wanted samples, advanceTo brings the CPU and then the chips to it, and the mixer
 * hands the samples over. Routines end by returning into the trap page, and the program counter
 * found there decides what may start next.
 */
#include "player.h"

#include <algorithm>

#include "expansion_chips.h"
#include "headroom.h"
#include "nes_apu.h"

namespace wavora {

std::unique_ptr<Player> Player::load(const uint8_t* image, uint32_t length, const int32_t* syncType,
                                     std::span<const float> channelGains)
{
    const std::optional<NsfFile> file = readNsfFile(image, length);
    if (!file) return nullptr;
    const NsfHeader& header = file->header;
    const uint32_t cpuHz = clockOf(header.region()).cpuHz;
    auto player = std::make_unique<Player>(*file, cpuHz);
    player->nsfMemory_ = NsfMemory::create(header, file->program, file->programSize, player->memory_);
    if (!player->nsfMemory_) return nullptr;

    player->mixer_.setOutputGain(headroomGain(header.expansion));
    const ChipContext context{player->memory_, player->mixer_, header.region(), cpuHz, &player->cpu_.lines};
    // A chip's place in chips_ is its index into channelGains, so chips must be added in the order
    // channelNames lists them. With gains {0.5} the NES chip gets 0.5 and the others keep their
    // `mixe` factor alone.
    const auto add = [&](ChipFactory make, float mixe) {
        const size_t channel = player->chips_.size();
        player->mixer_.setLineScale(mixe * (channel < channelGains.size() ? channelGains[channel] : 1.0f));
        player->chips_.push_back(make(context));
    };
    add(makeNesApu, 1.0f);
    for (const ExpansionChip& chip : kExpansionChips)
        if ((header.expansion & chip.bit) && chip.make) add(chip.make, mixeFactor(chip.bit, file->mix));
    player->mixer_.setLineScale(1.0f);
    if (header.nsf2Flags & (NsfHeader::IrqSupport | NsfHeader::NonReturningInit))
        player->overlay_ = std::make_unique<VectorOverlay>(player->memory_, kNmiReturnAddress, kReturnAddress);
    if (header.nsf2Flags & NsfHeader::IrqSupport)
        player->timer_ = std::make_unique<IrqTimer>(player->memory_, player->cpu_.lines);

    if (syncType) {
        player->recorder_ = std::make_unique<NsdRecorder>(*syncType);
        player->memory_.setObserver(player->recorder_.get());
    }
    return player;
}

Player::Player(const NsfFile& file, uint32_t cpuHz) : file_(file), cpuHz_(cpuHz) {}

std::vector<const char*> Player::channelNames() const
{
    std::vector<const char*> names = {"NES"};
    // The same test as in load; if the two differ, names and gains no longer match the chips.
    for (const ExpansionChip& chip : kExpansionChips)
        if ((header_.expansion & chip.bit) && chip.make) names.push_back(chip.name);
    return names;
}

// These values are read by reset, so they change nothing in a song already playing.
void Player::takeSettings(const Player& other)
{
    songNo_ = other.songNo_;
    rate_ = other.rate_;
    fadeStartMs_ = other.fadeStartMs_;
    fadeLengthMs_ = other.fadeLengthMs_;
}

void Player::setFrequency(int32_t rate) { rate_ = std::clamp(rate, kMinRate, kMaxRate); }

Cycle Player::tickTime(int64_t tick) const
{
    const PlayPeriod period = header_.playPeriod();
    // Worked out from the tick number, not by adding a rounded period, so the error never builds
    // up. At 1789773 Hz and the NTSC frame, ticks 1 and 2 fall on cycles 29780 and 59561, where
    // adding 29780 twice would give 59560.
    return static_cast<Cycle>(static_cast<unsigned __int128>(tick) * period.numerator * cpuHz_ / period.denominator);
}

void Player::call(uint16_t address)
{
    cpu_.pushReturnTo(kReturnAddress);
    cpu_.regs.pc = address;
}

void Player::callInit(uint8_t y)
{
    cpu_.regs.a = static_cast<uint8_t>(songNo_ - 1);
    cpu_.regs.x = header_.region() == Region::Pal ? 1 : 0;
    cpu_.regs.y = y;
    call(header_.initAddress);
}

void Player::playerWrite(uint16_t address, uint8_t value) { memory_.write(address, value, cpu_.time); }

void Player::reset()
{
    mixer_.configure(cpuHz_, rate_);
    for (auto& chip : chips_) chip->reset();
    nsfMemory_->reset();

    cpu_.powerUp();
    // Recording is off during the register setup, and on again once INIT is ready to run.
    memory_.setRecording(false);
    for (uint16_t address = 0x4000; address <= 0x4013; ++address) playerWrite(address, 0x00);
    playerWrite(0x4015, 0x00);
    playerWrite(0x4015, 0x0F);
    playerWrite(0x4017, 0x40);

    if (overlay_) overlay_->reset(memory_);
    if (timer_) timer_->reset();
    if (recorder_)
        recorder_->start(
            {static_cast<uint8_t>(songNo_), header_.region(), header_.expansion, cpuHz_, header_.playMicroseconds()});
    stage_ = nmiPlay() ? Stage::FirstInit : Stage::Running;
    inNmi_ = false;
    callInit(nmiPlay() ? 0x80 : 0x00);
    memory_.setRecording(true);
    // The first PLAY is due one whole period after time 0, not together with INIT.
    tick_ = 1;
    nextTick_ = tickTime(tick_);
    sampleCount_ = 0;
    // Widened before multiplying: 60000 ms at 44100 Hz is 2646000000, too big for 32 bits, and
    // becomes 2646000 samples. -1 keeps the fade off.
    fadeStart_ = fadeStartMs_ < 0 ? -1 : static_cast<int64_t>(fadeStartMs_) * rate_ / 1000;
    fadeLength_ = static_cast<int64_t>(fadeLengthMs_) * rate_ / 1000;
}

void Player::setFade(int32_t startMs, int32_t lengthMs)
{
    fadeStartMs_ = startMs;
    fadeLengthMs_ = std::max(lengthMs, 0);
}

// Each sample after the fade's start is scaled by the share of the fade
// still to come, so the last sample of the fade is the first silent one.
void Player::applyFade(int16_t* buffer, int32_t count)
{
    if (fadeStart_ < 0 || sampleCount_ + count <= fadeStart_) return;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t into = sampleCount_ + i - fadeStart_;
        if (into < 0) continue;
        const int64_t left = std::max<int64_t>(fadeLength_ - into, 0);
        // Halfway through the fade a sample of 8000 becomes 4000. A length of 0 cuts to silence at
        // once and avoids the division.
        buffer[i] = static_cast<int16_t>(fadeLength_ > 0 ? buffer[i] * left / fadeLength_ : 0);
    }
}

void Player::advanceTo(Cycle end)
{
    while (cpu_.time < end) {
        // Stop at the tick or at the end, whichever comes first, so that PLAY starts on time even
        // in the middle of a render call.
        const Cycle until = std::min(nextTick_, end);
        if (!idle())
            cpu_.run(until, kTrapPage);
        else if (cpu_.jammed)
            cpu_.time = until;
        else
            cpu_.idleUntil(until);
        if (nmiPlay() && idle() && !cpu_.jammed) returned();
        // The CPU can stop before the tick, when a routine returns; the loop then goes round again
        // and idles through the rest.
        if (cpu_.time < nextTick_) continue;
        if (recorder_) recorder_->playTick();
        playTick();
        nextTick_ = tickTime(++tick_);
    }
    for (auto& chip : chips_) chip->runUntil(end);
    if (recorder_) recorder_->playedUntil(end);
}

// Only the non-returning INIT scheme has work to do here.
void Player::returned()
{
    if (cpu_.regs.pc == kNmiReturnAddress) {
        // The NMI wrapper's end: A, X and Y back, then RTI.
        cpu_.regs.a = savedRegisters_.a;
        cpu_.regs.x = savedRegisters_.x;
        cpu_.regs.y = savedRegisters_.y;
        // RTI takes 6 cycles.
        cpu_.time += 6;
        cpu_.returnFromInterrupt();
        inNmi_ = false;
    } else if (cpu_.regs.pc == kReturnAddress && stage_ == Stage::FirstInit) {
        // The first INIT has returned: the NMI starts, and INIT runs again.
        stage_ = Stage::Running;
        // This INIT may run on for ever. If it does return, neither branch here applies: the CPU
        // idles and the ticks still enter PLAY.
        callInit(0x81);
    }
}

// A play period begins: start PLAY unless a routine is still running, or
// enter it from the NMI.
void Player::playTick()
{
    if (cpu_.jammed || (header_.nsf2Flags & NsfHeader::NoPlay)) return;
    if (!nmiPlay()) {
        // A PLAY that takes one and a half periods starts on tick 1, is left running on tick 2 and
        // starts again on tick 3.
        if (cpu_.regs.pc == kReturnAddress) call(header_.playAddress);
        return;
    }
    if (stage_ == Stage::FirstInit || inNmi_) return;
    cpu_.interrupt(0xFFFA);
    savedRegisters_ = cpu_.regs;
    inNmi_ = true;
    // This return address lies above the interrupt's own stack entries, so PLAY's RTS uncovers
    // them for returnFromInterrupt.
    cpu_.pushReturnTo(kNmiReturnAddress);
    cpu_.regs.pc = header_.playAddress;
}

void Player::render(int16_t* buffer, int32_t count)
{
    count = std::clamp(count, 0, BandLimitedSynth::kMaxSamples);
    if (count == 0) return;
    advanceTo(mixer_.cycleAfterSamples(count));
    mixer_.takeSamples(buffer, count);
    if (buffer) applyFade(buffer, count);
    // Counted after the fade, which needs the position of the buffer's first sample, and also for
    // a null buffer, so skipping ahead moves the fade along.
    sampleCount_ += count;
}

std::vector<uint8_t> Player::nsdLog() const { return recorder_ ? recorder_->bytes() : std::vector<uint8_t>{}; }

}  // namespace wavora
