/*
 * Holds the players of one open song and builds them anew when the channel controls change.
 * reset() has make() load a mono player and, if a channel is panned, one for each side, with the
 * volumes from gains() and the settings of the current player. renderStereo() then plays the side
 * pair if there is one, otherwise the mono player twice over. The image is not copied and must
 * outlive the object.
 */
#include "tunebox_song.h"

#include <algorithm>

using wavora::Player;

// `channels` is sized from `player`, so `player` must stay declared before it; `mono` is empty by
// then.
TuneboxSong::TuneboxSong(std::unique_ptr<Player> mono, const void* image, uint32_t length,
                         std::optional<int32_t> syncType)
    : player(std::move(mono)),
      channels(player->channelNames().size()),
      image_(static_cast<const uint8_t*>(image)),
      length_(length),
      syncType_(syncType)
{
}

// A side keeps a channel whole from the middle to its own edge and fades
// it out towards the other edge.
std::vector<float> TuneboxSong::gains(int side) const
{
    std::vector<float> out;
    for (const wavora::ChannelControl& channel : channels) {
        // A pan of 0.25 gives the left side 0.75 and the right 1.25, which the clamp below cuts to
        // 1. Side 0 ignores the pan.
        const float share = side < 0 ? 1.0f - channel.pan : side > 0 ? 1.0f + channel.pan : 1.0f;
        out.push_back(channel.muted ? 0.0f : channel.volume * std::clamp(share, 0.0f, 1.0f));
    }
    return out;
}

std::unique_ptr<Player> TuneboxSong::make(int side) const
{
    const std::vector<float> sideGains = gains(side);
    // Only the mono player, which keeps the log, gets the sync type.
    auto made = Player::load(image_, length_, side == 0 && syncType_ ? &*syncType_ : nullptr, sideGains);
    if (made) made->takeSettings(*player);
    return made;
}

void TuneboxSong::reset()
{
    if (controlsChanged) {
        // Made before anything is replaced, so that a failure keeps the old players.
        const bool panned =
            std::any_of(channels.begin(), channels.end(), [](const wavora::ChannelControl& c) { return c.pan != 0; });
        std::unique_ptr<Player> mono = make(0), left = panned ? make(-1) : nullptr, right = panned ? make(1) : nullptr;
        // All or nothing: if one load fails, the old players stay and the flag remains set, so the
        // next reset tries again. Without panning, the assignment below empties the sides.
        if (mono && (!panned || (left && right))) {
            player = std::move(mono);
            sides_ = {std::move(left), std::move(right)};
            controlsChanged = false;
        }
    }
    player->reset();
    for (auto& side : sides_) {
        if (!side) continue;
        // Calls such as TUNEBOX_SetSongNo reach only `player`, so each side has to take over its
        // settings before it restarts.
        side->takeSettings(*player);
        side->reset();
    }
}

void TuneboxSong::renderStereo(int16_t* buffer, int32_t frames)
{
    // The buffers hold 2048 samples; a larger request fills only that many pairs, a negative one
    // none.
    frames = std::clamp(frames, 0, 2048);
    std::array<int16_t, 2048> left{}, right{};
    if (sides_[0]) {
        sides_[0]->render(left.data(), frames);
        sides_[1]->render(right.data(), frames);
    } else {
        player->render(left.data(), frames);
        right = left;
    }
    // Tested after rendering, so a null buffer still runs the players.
    if (!buffer) return;
    for (int32_t i = 0; i < frames; ++i) {
        buffer[2 * i] = left[static_cast<size_t>(i)];
        buffer[2 * i + 1] = right[static_cast<size_t>(i)];
    }
}
