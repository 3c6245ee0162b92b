#include "chip_vrc7.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "sound_chip.h"

namespace wavora {

namespace {

// The built-in instruments 1-15, registers $00-$07 of each, as dumped from the chip.
// clang-format off
constexpr uint8_t builtInPatch[15][8] = {
    {0x03, 0x21, 0x05, 0x06, 0xE8, 0x81, 0x42, 0x27}, {0x13, 0x41, 0x14, 0x0D, 0xD8, 0xF6, 0x23, 0x12},
    {0x11, 0x11, 0x08, 0x08, 0xFA, 0xB2, 0x20, 0x12}, {0x31, 0x61, 0x0C, 0x07, 0xA8, 0x64, 0x61, 0x27},
    {0x32, 0x21, 0x1E, 0x06, 0xE1, 0x76, 0x01, 0x28}, {0x02, 0x01, 0x06, 0x00, 0xA3, 0xE2, 0xF4, 0xF4},
    {0x21, 0x61, 0x1D, 0x07, 0x82, 0x81, 0x11, 0x07}, {0x23, 0x21, 0x22, 0x17, 0xA2, 0x72, 0x01, 0x17},
    {0x35, 0x11, 0x25, 0x00, 0x40, 0x73, 0x72, 0x01}, {0xB5, 0x01, 0x0F, 0x0F, 0xA8, 0xA5, 0x51, 0x02},
    {0x17, 0xC1, 0x24, 0x07, 0xF8, 0xF8, 0x22, 0x12}, {0x71, 0x23, 0x11, 0x06, 0x65, 0x74, 0x18, 0x16},
    {0x01, 0x02, 0xD3, 0x05, 0xC9, 0x95, 0x03, 0x02}, {0x61, 0x63, 0x0C, 0x00, 0x94, 0xC0, 0x33, 0xF6},
    {0x21, 0x72, 0x0D, 0x00, 0xC1, 0xD5, 0x56, 0x06}};

// Frequency multiplier times two: 1/2, 1, 2, ... 15.
constexpr uint32_t multiplierTimesTwo[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

// Key-level scaling at octave 7 by the top four F-number bits, in 0.75 dB.
constexpr int32_t keyScaleBase[16] = {0, 24, 32, 37, 40, 43, 45, 47, 48, 50, 51, 52, 53, 54, 55, 56};

// Vibrato: eight steps of a triangle, one per 1024 samples (6.1 Hz), as
// F-number offsets in 1/256 of the F-number (about +-14 cents at the
// peaks). Like the tremolo below, this was measured on the chip the VRC7
// derives from, not on a VRC7 itself; we take it as the same.
constexpr int32_t vibratoStep[8] = {0, 1, 2, 1, 0, -1, -2, -1};

// Quarter sine as attenuation: round(-log2(sin((i + 0.5) / 256 * pi / 2)) * 256),
// in 1/256 octave; and its inverse, round(4096 * 2^(-j / 256)).
constexpr uint16_t logSine[256] = {
    2137, 1731, 1543, 1419, 1326, 1252, 1190, 1137, 1091, 1050, 1013, 979, 949, 920, 894, 869,
    846, 825, 804, 785, 767, 749, 732, 717, 701, 687, 672, 659, 646, 633, 621, 609,
    598, 587, 576, 566, 556, 546, 536, 527, 518, 509, 501, 492, 484, 476, 468, 461,
    453, 446, 439, 432, 425, 418, 411, 405, 399, 392, 386, 380, 375, 369, 363, 358,
    352, 347, 341, 336, 331, 326, 321, 316, 311, 307, 302, 297, 293, 289, 284, 280,
    276, 271, 267, 263, 259, 255, 251, 248, 244, 240, 236, 233, 229, 226, 222, 219,
    215, 212, 209, 205, 202, 199, 196, 193, 190, 187, 184, 181, 178, 175, 172, 169,
    167, 164, 161, 159, 156, 153, 151, 148, 146, 143, 141, 138, 136, 134, 131, 129,
    127, 125, 122, 120, 118, 116, 114, 112, 110, 108, 106, 104, 102, 100, 98, 96,
    94, 92, 91, 89, 87, 85, 83, 82, 80, 78, 77, 75, 74, 72, 70, 69,
    67, 66, 64, 63, 62, 60, 59, 57, 56, 55, 53, 52, 51, 49, 48, 47,
    46, 45, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30,
    29, 28, 27, 26, 25, 24, 23, 23, 22, 21, 20, 20, 19, 18, 17, 17,
    16, 15, 15, 14, 13, 13, 12, 12, 11, 10, 10, 9, 9, 8, 8, 7,
    7, 7, 6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2,
    2, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on
// clang-format off
constexpr uint16_t exponent[256] = {
    4096, 4085, 4074, 4063, 4052, 4041, 4030, 4019, 4008, 3997, 3987, 3976, 3965, 3954, 3944, 3933,
    3922, 3912, 3901, 3891, 3880, 3870, 3859, 3849, 3838, 3828, 3818, 3807, 3797, 3787, 3776, 3766,
    3756, 3746, 3736, 3726, 3716, 3706, 3696, 3686, 3676, 3666, 3656, 3646, 3636, 3626, 3616, 3607,
    3597, 3587, 3577, 3568, 3558, 3548, 3539, 3529, 3520, 3510, 3501, 3491, 3482, 3472, 3463, 3454,
    3444, 3435, 3426, 3416, 3407, 3398, 3389, 3380, 3371, 3361, 3352, 3343, 3334, 3325, 3316, 3307,
    3298, 3289, 3280, 3272, 3263, 3254, 3245, 3236, 3228, 3219, 3210, 3201, 3193, 3184, 3176, 3167,
    3158, 3150, 3141, 3133, 3124, 3116, 3108, 3099, 3091, 3082, 3074, 3066, 3057, 3049, 3041, 3033,
    3025, 3016, 3008, 3000, 2992, 2984, 2976, 2968, 2960, 2952, 2944, 2936, 2928, 2920, 2912, 2904,
    2896, 2888, 2881, 2873, 2865, 2857, 2850, 2842, 2834, 2827, 2819, 2811, 2804, 2796, 2789, 2781,
    2774, 2766, 2759, 2751, 2744, 2736, 2729, 2721, 2714, 2707, 2699, 2692, 2685, 2678, 2670, 2663,
    2656, 2649, 2642, 2634, 2627, 2620, 2613, 2606, 2599, 2592, 2585, 2578, 2571, 2564, 2557, 2550,
    2543, 2536, 2530, 2523, 2516, 2509, 2502, 2496, 2489, 2482, 2475, 2469, 2462, 2455, 2449, 2442,
    2435, 2429, 2422, 2416, 2409, 2403, 2396, 2390, 2383, 2377, 2370, 2364, 2358, 2351, 2345, 2339,
    2332, 2326, 2320, 2313, 2307, 2301, 2295, 2288, 2282, 2276, 2270, 2264, 2258, 2252, 2245, 2239,
    2233, 2227, 2221, 2215, 2209, 2203, 2197, 2191, 2186, 2180, 2174, 2168, 2162, 2156, 2150, 2144,
    2139, 2133, 2127, 2121, 2116, 2110, 2104, 2099, 2093, 2087, 2082, 2076, 2070, 2065, 2059, 2054,
};
// clang-format on

// One envelope step (0.375 dB) is 16 units of the log domain.
constexpr int32_t logPerStep = 16;
constexpr uint32_t maxLevel = 127u << 16;

// Envelope steps per sample at a rate of 0..63, with 16 fraction bits:
// four steps per 2^15 samples at rate 4, doubling every four rates, the
// low two bits adding quarters.
constexpr uint32_t rateIncrement(uint32_t rate) { return rate == 0 ? 0 : (4 + (rate & 3)) << ((rate >> 2) + 1); }

// The amplitude of a total attenuation (in 1/256 octave): audible below 13
// octaves, and 0 up to twice that, so that a wave entry plus an operator's
// attenuation (held below audibleLog) needs no range check; then the same
// negated, for the negative half of the wave.
constexpr int32_t audibleLog = 13 * 256;
constexpr int32_t negativeHalf = 2 * audibleLog;
constexpr std::array<int16_t, 2 * negativeHalf> makeAmplitude()
{
    std::array<int16_t, 2 * negativeHalf> table{};
    for (int32_t total = 0; total < audibleLog; ++total) {
        const int16_t amplitude = int16_t(exponent[total & 255] >> (total >> 8));
        table[size_t(total)] = amplitude;
        table[size_t(negativeHalf + total)] = int16_t(-amplitude);
    }
    return table;
}
constexpr std::array<int16_t, 2 * negativeHalf> amplitudeOf = makeAmplitude();
// Half of each (rounded down): a modulator's swing of its carrier's phase.
constexpr std::array<int16_t, 2 * negativeHalf> makeHalfAmplitude()
{
    std::array<int16_t, 2 * negativeHalf> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = int16_t(amplitudeOf[i] >> 1);
    return table;
}
constexpr std::array<int16_t, 2 * negativeHalf> halfAmplitudeOf = makeHalfAmplitude();
static_assert(amplitudeOf[audibleLog - 1] == 0, "the last audible entry is already silent");

// The sine's attenuation over a whole 10-bit wave index, folded out of the
// quarter table once, with negativeHalf added in the negative half. The
// half wave has the negative half silent instead.
constexpr std::array<uint16_t, 1024> makeWave(bool halfWave)
{
    std::array<uint16_t, 1024> table{};
    for (uint32_t index = 0; index < 1024; ++index) {
        const uint32_t quarter = (index & 256) ? 255 - (index & 255) : index & 255;
        const bool negative = index & 512;
        table[index] =
            uint16_t(negative ? (halfWave ? audibleLog - 1 : negativeHalf + logSine[quarter]) : logSine[quarter]);
    }
    return table;
}
constexpr std::array<uint16_t, 1024> fullSine = makeWave(false);
constexpr std::array<uint16_t, 1024> halfSine = makeWave(true);

// One operator's output for a 10-bit wave index (higher bits ignored) and
// an attenuation in log units below audibleLog.
inline int32_t operatorOutput(const uint16_t* wave, uint32_t index, size_t attenuation,
                              const std::array<int16_t, 2 * negativeHalf>& amplitude = amplitudeOf)
{
    return amplitude[size_t{wave[index & 1023]} + attenuation];
}

// Tremolo at sample `count`: a 210-step triangle, one step per 64 samples
// (3.7 Hz), down to 13 envelope steps (4.9 dB).
constexpr int32_t tremoloAt(uint32_t count)
{
    const uint32_t position = (count >> 6) % 210;
    return int32_t(position < 105 ? position : 209 - position) >> 3;
}

// Phases are 20 bits, kept in the top of 32 so that they wrap by themselves.
constexpr unsigned phaseShift = 12;

}  // namespace

Vrc7::Vrc7(double cpuHz)
    : cyclesPerSample_(uint32_t(std::lround(cpuHz / chipHz * 65536.0))), untilSample_(cyclesPerSample_)
{
}

void Vrc7::write(uint16_t address, uint8_t value)
{
    if (address == 0x9010)
        select_ = value;
    else if (address == 0x9030)
        writeRegister(select_, value);
}

// Registers beyond $00-$07, $10-$15, $20-$25, $30-$35 do nothing (the test
// register $0F among them).
void Vrc7::writeRegister(uint8_t reg, uint8_t value)
{
    const bool used = reg < 0x08 || ((reg & 0x0F) < 6 && reg >= 0x10 && reg < 0x36);
    if (!used) return;
    regs_[reg] = value;
    if (reg < 0x08) {
        for (int c = 0; c < 6; ++c) channels_[c].stale |= (regs_[0x30 + c] >> 4) == 0;
        return;
    }
    const int channel = reg & 0x0F;
    channels_[channel].stale = true;
    const bool key = regs_[0x20 + channel] & 0x10;
    if (reg >= 0x20 && reg < 0x26 && key != channels_[channel].key) keyChange(channel, key);
}

const uint8_t* Vrc7::patch(int channel) const
{
    const unsigned instrument = regs_[0x30 + channel] >> 4;
    return instrument == 0 ? regs_ : builtInPatch[instrument - 1];
}

// A new note restarts both phases and attacks from the current level. At
// key-off the carrier releases; a modulator of a sustained instrument keeps
// sustaining.
void Vrc7::keyChange(int channel, bool on)
{
    settle(channel);
    Channel& ch = channels_[channel];
    ch.key = on;
    if (on) {
        ch.feedback[0] = ch.feedback[1] = 0;
        audible_ |= 1u << channel;
    }
    for (int i = 0; i < 2; ++i) {
        Operator& op = ch.op[i];
        if (on) {
            op.phase = 0;
            op.stage = Stage::Attack;
        } else if (i == 1 || !op.set.sustained) {
            op.stage = Stage::Release;
        }
    }
}

// Works out a channel's operator settings from its registers and patch.
void Vrc7::settle(int channel)
{
    Channel& ch = channels_[channel];
    if (!ch.stale) return;
    ch.stale = false;
    ch.incrementsAt = noVibrato;
    const uint8_t* p = patch(channel);
    const uint8_t high = regs_[0x20 + channel];
    ch.fnumber = regs_[0x10 + channel] | ((high & 0x01) << 8);
    ch.octave = (high >> 1) & 0x07;
    ch.feedbackShift = (p[3] & 0x07) ? 9 - (p[3] & 0x07) : 0;
    const int32_t keyScale = std::max<int32_t>(0, keyScaleBase[ch.fnumber >> 5] - 8 * int32_t(7 - ch.octave));
    // Rate key scaling by the octave and F-number bit 8 ($2x bits 3-0),
    // whole or in quarters.
    const uint32_t keyCode = high & 0x0F;
    for (int i = 0; i < 2; ++i) {
        Setting& s = ch.op[i].set;
        const uint32_t scaling = (p[i] & 0x10) ? keyCode : keyCode >> 2;
        auto rate = [scaling](uint32_t r) { return r == 0 ? 0u : std::min<uint32_t>(63, 4 * r + scaling); };
        s.multiplier = multiplierTimesTwo[p[i] & 0x0F];
        s.tremolo = p[i] & 0x80;
        s.vibrato = p[i] & 0x40;
        s.sustained = p[i] & 0x20;
        s.halfWave = p[3] & (i == 0 ? 0x08 : 0x10);
        const unsigned scaleBits = (i == 0 ? p[2] : p[3]) >> 6;
        s.attenuation = (scaleBits ? (keyScale * 2) >> (3 - scaleBits) : 0) +
                        (i == 0 ? (p[2] & 0x3F) * 2 : (regs_[0x30 + channel] & 0x0F) * 8);
        const uint32_t attack = rate(p[4 + i] >> 4);
        s.instantAttack = attack >= 60;
        s.attack = rateIncrement(attack);
        s.decay = rateIncrement(rate(p[4 + i] & 0x0F));
        // A percussive instrument goes on falling at its release rate; at
        // key-off the channel's sustain bit stands in a release rate of 5.
        s.sustain = s.sustained ? 0 : rateIncrement(rate(p[6 + i] & 0x0F));
        s.release = rateIncrement(rate((high & 0x20) ? 5 : (p[6 + i] & 0x0F)));
        s.sustainLevel = uint32_t(p[6 + i] >> 4) * 8u << 16;
    }
}

uint32_t Vrc7::untilChange() const
{
    if (audible_ == 0) return silentStretch;
    return std::max<uint32_t>(1, (untilSample_ + 0xFFFF) >> 16);
}

// Makes the samples due in `cycles`; more than one only while silent, when
// the samples before the last change nothing but the oscillators' count.
void Vrc7::advance(uint32_t cycles)
{
    const uint64_t elapsed = uint64_t(cycles) << 16;
    if (elapsed < untilSample_) {
        untilSample_ -= uint32_t(elapsed);
        return;
    }
    const uint64_t past = elapsed - untilSample_;
    skip(uint32_t(past / cyclesPerSample_));
    untilSample_ = cyclesPerSample_ - uint32_t(past % cyclesPerSample_);
    render(&output_, 1);
}

void Vrc7::render(int32_t* out, uint32_t count)
{
    std::fill(out, out + count, 0);
    while (count > 0) {
        // Vibrato holds for 1024 samples, tremolo for 64: a channel with
        // tremolo runs in the tremolo's steps.
        const uint32_t block = std::min(count, 1024 - (sampleCount_ & 1023));
        const int32_t vibrato = vibratoStep[(sampleCount_ >> 10) & 7];
        for (uint32_t left = audible_; left != 0; left &= left - 1) {
            const int c = std::countr_zero(left);
            Channel& ch = channels_[c];
            settle(c);
            if (ch.incrementsAt != vibrato) setIncrements(ch, vibrato);
            const bool tremolo = ch.op[0].set.tremolo || ch.op[1].set.tremolo;
            bool sounding = true;
            for (uint32_t done = 0; done < block && sounding;) {
                const uint32_t at = sampleCount_ + done;
                const uint32_t part = tremolo ? std::min(block - done, 64 - (at & 63)) : block;
                sounding = renderChannel(ch, out + done, part, tremolo ? tremoloAt(at) : 0);
                done += part;
            }
            if (!sounding) audible_ &= ~(1u << c);
        }
        out += block;
        count -= block;
        sampleCount_ += block;
    }
}

void Vrc7::setIncrements(Channel& ch, int32_t vibratoStep)
{
    ch.incrementsAt = vibratoStep;
    const int32_t vibrato = int32_t(ch.fnumber) * vibratoStep >> 8;
    for (Operator& op : ch.op) {
        const uint32_t f = uint32_t(int32_t(ch.fnumber) + (op.set.vibrato ? vibrato : 0));
        op.increment = (f << ch.octave) * op.set.multiplier << phaseShift;
    }
}

inline void Vrc7::Operator::runEnvelope()
{
    switch (stage) {
    case Stage::Attack:
        if (set.instantAttack) {
            level = 0;
        } else {
            const uint64_t fall = (uint64_t(level >> 2) + 65536u) * set.attack >> 16;
            level = fall >= level ? 0 : uint32_t(level - fall);
        }
        if (level == 0) stage = Stage::Decay;
        return;
    case Stage::Decay:
        level += set.decay;
        if (level >= set.sustainLevel) {
            level = set.sustainLevel;
            stage = Stage::Sustain;
        }
        return;
    case Stage::Sustain: level = std::min(level + set.sustain, maxLevel); return;
    case Stage::Release: level = std::min(level + set.release, maxLevel); return;
    }
}

// How many of the next envelope steps, up to `limit`, leave the stage and
// the whole attenuation as they are: the samples that can be made with
// one attenuation. A stage's end and the limits of the level fall on
// whole steps, so only the attack needs running step by step.
uint32_t Vrc7::Operator::steadyFor(uint32_t limit) const
{
    uint32_t increment = 0;
    switch (stage) {
    case Stage::Attack: {
        if (set.attack == 0) return limit;
        uint32_t next = level, count = 0;
        for (; count < limit; ++count) {
            const uint64_t fall = (uint64_t(next >> 2) + 65536u) * set.attack >> 16;
            if (fall >= next || ((next - uint32_t(fall)) ^ level) >> 16) break;
            next -= uint32_t(fall);
        }
        return count;
    }
    case Stage::Decay:
        // Just out of the attack, the level may stand at the sustain level.
        if (level >= set.sustainLevel) return 0;
        increment = set.decay;
        break;
    case Stage::Sustain: increment = set.sustain; break;
    case Stage::Release: increment = set.release; break;
    }
    if (increment == 0 || level >= maxLevel) return limit;
    const uint32_t room = (level | 0xFFFF) - level;
    return increment > room ? 0 : std::min(limit, room / increment);
}

// Takes `count` envelope steps that steadyFor allowed.
void Vrc7::Operator::runSteady(uint32_t count)
{
    switch (stage) {
    case Stage::Attack:
        if (set.attack == 0) return;
        for (; count > 0; --count) level -= uint32_t((uint64_t(level >> 2) + 65536u) * set.attack >> 16);
        return;
    case Stage::Decay: level += count * set.decay; return;
    case Stage::Sustain: level = std::min(level + count * set.sustain, maxLevel); return;
    case Stage::Release: level = std::min(level + count * set.release, maxLevel); return;
    }
}

namespace {

// What the sample loop of one channel works on.
struct Voice {
    const uint16_t* modWave;
    const uint16_t* carWave;
    uint32_t modPhase, carPhase, modIncrement, carIncrement;
    int32_t last, before;  // the modulator's last two outputs
    unsigned feedbackShift;
};

// Adds `count` samples of a channel at fixed attenuations to `out`. Feedback
// F gives a phase swing of pi/16 * 2^(F-1) from the average of the
// modulator's last two outputs; the modulator swings the carrier by up to
// 4 pi. Without feedback the samples do not wait on one another.
template <bool feedback>
void runVoice(Voice& v, int32_t* out, uint32_t count, size_t modAttenuation, size_t carAttenuation)
{
    uint32_t modPhase = v.modPhase, carPhase = v.carPhase;
    int32_t last = v.last, before = v.before;
    for (int32_t* end = out + count; out != end; ++out) {
        int32_t swing;
        if (feedback) {
            const int32_t modOut = operatorOutput(
                v.modWave, (modPhase >> 22) + uint32_t((last + before) >> v.feedbackShift), modAttenuation);
            before = last;
            last = modOut;
            swing = modOut >> 1;
        } else {
            swing = operatorOutput(v.modWave, modPhase >> 22, modAttenuation, halfAmplitudeOf);
        }
        *out += operatorOutput(v.carWave, (carPhase >> 22) + uint32_t(swing), carAttenuation);
        modPhase += v.modIncrement;
        carPhase += v.carIncrement;
    }
    if (!feedback) {
        // The last two outputs, kept for feedback a new patch may bring.
        before = count > 1 ? operatorOutput(v.modWave, (modPhase - 2 * v.modIncrement) >> 22, modAttenuation) : last;
        last = operatorOutput(v.modWave, (modPhase - v.modIncrement) >> 22, modAttenuation);
    }
    v.modPhase = modPhase;
    v.carPhase = carPhase;
    v.last = last;
    v.before = before;
}

}  // namespace

// Adds the channel's next `count` samples to `out`. Returns false when the
// carrier is fully released: the channel is off after the sample that
// took it there.
bool Vrc7::renderChannel(Channel& ch, int32_t* out, uint32_t count, int32_t tremolo)
{
    Operator& mod = ch.op[0];
    Operator& car = ch.op[1];
    Voice voice{(mod.set.halfWave ? halfSine : fullSine).data(),
                (car.set.halfWave ? halfSine : fullSine).data(),
                mod.phase,
                car.phase,
                mod.increment,
                car.increment,
                ch.feedback[0],
                ch.feedback[1],
                ch.feedbackShift};
    auto attenuation = [tremolo](const Operator& op) {
        const int32_t steps = int32_t(op.level >> 16) + op.set.attenuation + (op.set.tremolo ? tremolo : 0);
        return size_t(std::min(steps * logPerStep, audibleLog - 1));
    };
    bool sounding = true;
    for (uint32_t done = 0; done < count && sounding;) {
        mod.runEnvelope();
        car.runEnvelope();
        sounding = car.stage != Stage::Release || car.level != maxLevel;
        const uint32_t run = sounding ? 1 + car.steadyFor(mod.steadyFor(count - done - 1)) : 1;
        if (ch.feedbackShift)
            runVoice<true>(voice, out + done, run, attenuation(mod), attenuation(car));
        else
            runVoice<false>(voice, out + done, run, attenuation(mod), attenuation(car));
        mod.runSteady(run - 1);
        car.runSteady(run - 1);
        done += run;
    }
    ch.feedback[0] = voice.last;
    ch.feedback[1] = voice.before;
    mod.phase = voice.modPhase;
    car.phase = voice.carPhase;
    return sounding;
}

namespace {

// Not documented: we make one channel at full level (+-4096) 1.5 times as
// loud, peak to peak, as a NES pulse at volume 15 (0.149).
constexpr float kVrc7Step = 0.1494f * 1.5f / 8192;

// The chip makes its samples a block at a time between register writes and
// hands them to a sampled line; while it is silent it only counts them.
class Vrc7Chip : public SoundChip {
public:
    explicit Vrc7Chip(const ChipContext& context)
        : cpuHz_(context.cpuHz),
          core_(cpuHz_),
          line_(context.mixer.addSampledLine(kVrc7Step, core_.period())),
          nextSample_(core_.period())
    {
        context.memory.claimWrite(0x9010, 0x9010, *this, true);
        context.memory.claimWrite(0x9030, 0x9030, *this, true);
    }
    void reset() override
    {
        core_ = Vrc7(cpuHz_);
        nextSample_ = core_.period();
    }
    // Makes the samples due up to and at `time`.
    void runUntil(Cycle time) override
    {
        const uint64_t end = uint64_t(std::max<Cycle>(time, 0)) << 16;
        const uint32_t period = core_.period();
        while (nextSample_ <= end) {
            const uint32_t count = uint32_t(std::min<uint64_t>(kBlock, (end - nextSample_) / period + 1));
            if (core_.silent() && line_.level() == 0) {
                core_.skip(count);
            } else {
                core_.render(samples_.data(), count);
                line_.addSamples(nextSample_, samples_.data(), count);
            }
            nextSample_ += uint64_t(count) * period;
        }
    }
    void write(uint16_t address, uint8_t value, Cycle time) override
    {
        runUntil(time);
        core_.write(address, value);
    }

private:
    static constexpr uint32_t kBlock = 256;

    double cpuHz_;
    Vrc7 core_;
    SampledLine& line_;
    uint64_t nextSample_;  // CPU cycle of the next sample, 16 fraction bits
    std::array<int32_t, kBlock> samples_;
};

}  // namespace

std::unique_ptr<SoundChip> makeVrc7(const ChipContext& context) { return std::make_unique<Vrc7Chip>(context); }

}  // namespace wavora
