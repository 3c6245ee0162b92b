// What a TUNEBOX_HANDLE points at, for the files of exported functions: the
// player of the song and the channel controls. A channel is one sound chip
// of the song (the NES chip first); its volume, mute and pan take effect at
// the next reset, which makes the players anew when they changed. A song
// whose channels are all in the middle plays stereo as its mono mix on both
// sides; panned channels make a player for each side.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <wavora/tunebox.h>
#include "player.h"

namespace wavora {

struct ChannelControl {
    float volume = 1.0f;  // 1 = as mixed
    float pan = 0.0f;     // -1 left, 0 both sides, 1 right
    bool muted = false;
};

}  // namespace wavora

struct TuneboxSong {
    TuneboxSong(std::unique_ptr<wavora::Player> mono, const void* image, uint32_t length,
                std::optional<int32_t> syncType);

    // Applies changed channel controls, then starts the song again.
    void reset();
    // `frames` (at most 2048) pairs of samples, left then right.
    void renderStereo(int16_t* buffer, int32_t frames);

    std::unique_ptr<wavora::Player> player;  // the mono mix, and the log
    std::vector<wavora::ChannelControl> channels;
    bool controlsChanged = false;

private:
    // The mono mix's gains (pan < 0: the left side's, > 0: the right's).
    std::vector<float> gains(int side) const;
    std::unique_ptr<wavora::Player> make(int side) const;

    const uint8_t* image_;
    uint32_t length_;
    std::optional<int32_t> syncType_;
    std::array<std::unique_ptr<wavora::Player>, 2> sides_;  // left, right; none while nothing is panned
};

namespace wavora {

inline Player* playerOf(TUNEBOX_HANDLE handle) { return handle ? handle->player.get() : nullptr; }

}  // namespace wavora
