// The exported WAVORA_ channel controls: one channel per sound chip of the
// song, with a volume, a mute and a pan, and the stereo render.
#include <algorithm>
#include <cmath>

#include <wavora/tunebox.h>

#include "tunebox_song.h"

namespace {

// Shared by the setters below, which do nothing on null. A valid request raises controlsChanged
// even if the value stays the same, so use this only to write.
wavora::ChannelControl* channelOf(TUNEBOX_HANDLE handle, int32_t channel)
{
    if (!handle || channel < 0 || static_cast<size_t>(channel) >= handle->channels.size()) return nullptr;
    handle->controlsChanged = true;
    return &handle->channels[static_cast<size_t>(channel)];
}

}  // namespace

TUNEBOX_API int32_t WAVORA_ChannelCount(TUNEBOX_HANDLE handle)
{
    return handle ? static_cast<int32_t>(handle->channels.size()) : 0;
}

TUNEBOX_API const char* WAVORA_ChannelName(TUNEBOX_HANDLE handle, int32_t channel)
{
    if (!handle || channel < 0) return nullptr;
    // The vector is a local copy, but what is returned is the player's own string pointer, not one
    // into the vector.
    const std::vector<const char*> names = handle->player->channelNames();
    return static_cast<size_t>(channel) < names.size() ? names[static_cast<size_t>(channel)] : nullptr;
}

TUNEBOX_API void WAVORA_SetChannelMute(TUNEBOX_HANDLE handle, int32_t channel, int32_t muted)
{
    if (auto* control = channelOf(handle, channel)) control->muted = muted != 0;
}

TUNEBOX_API void WAVORA_SetChannelVolume(TUNEBOX_HANDLE handle, int32_t channel, float volume)
{
    // std::clamp would let a NaN through, so non-finite values are caught first: 9 becomes 4, but
    // infinity becomes 1.
    if (auto* control = channelOf(handle, channel))
        control->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 4.0f) : 1.0f;
}

TUNEBOX_API void WAVORA_SetChannelPan(TUNEBOX_HANDLE handle, int32_t channel, float pan)
{
    // The same guard as for the volume; a non-finite pan falls back to 0, the middle of the range.
    if (auto* control = channelOf(handle, channel))
        control->pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

TUNEBOX_API void WAVORA_RenderStereo(TUNEBOX_HANDLE handle, int16_t* buffer, int32_t frames)
{
    // With a null handle the buffer is left as it was, not filled with silence.
    if (handle) handle->renderStereo(buffer, frames);
}
