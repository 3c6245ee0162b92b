// The eight exported functions: thin wrappers around the player.
#include <algorithm>
#include <new>

#include <wavora/tunebox.h>

#include "tunebox_song.h"

using wavora::playerOf;

namespace {

// Both load functions end here; a null `syncType` means a plain load. The song keeps the image
// pointer and loads from it again in later resets, so the caller must keep the bytes in place
// until TUNEBOX_Terminate.
TUNEBOX_HANDLE open(const void* image, uint32_t length, const int32_t* syncType)
{
    try {
        auto player = wavora::Player::load(static_cast<const uint8_t*>(image), length, syncType);
        if (!player) return nullptr;
        // The pointer leads to a parameter of TUNEBOX_StartNSD that is gone after the call, so the
        // song gets the value itself.
        const std::optional<int32_t> sync = syncType ? std::optional<int32_t>(*syncType) : std::nullopt;
        return new TuneboxSong(std::move(player), image, length, sync);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

TUNEBOX_API TUNEBOX_HANDLE TUNEBOX_Load(const void* image, uint32_t length) { return open(image, length, nullptr); }

TUNEBOX_API TUNEBOX_HANDLE TUNEBOX_StartNSD(const void* image, uint32_t length, int32_t syncType)
{
    return open(image, length, &syncType);
}

TUNEBOX_API void TUNEBOX_SetSongNo(TUNEBOX_HANDLE handle, int32_t songNo)
{
    if (auto* player = playerOf(handle)) player->setSongNo(songNo);
}

TUNEBOX_API void TUNEBOX_SetFrequency(TUNEBOX_HANDLE handle, int32_t rate)
{
    if (auto* player = playerOf(handle)) player->setFrequency(rate);
}

TUNEBOX_API void TUNEBOX_Reset(TUNEBOX_HANDLE handle)
{
    if (!handle) return;
    try {
        // Goes through the song, not just its player, so that changed channel controls are applied
        // and the side players restart too.
        handle->reset();
    } catch (const std::bad_alloc&) {
        handle->player->reset();  // the channel controls wait for a reset with memory to spare
    }
}

// Plays the mono mix, even when panned channels have given the song side players.
TUNEBOX_API void TUNEBOX_Render(TUNEBOX_HANDLE handle, int16_t* buffer, int32_t count)
{
    if (auto* player = playerOf(handle)) player->render(buffer, count);
}

TUNEBOX_API void TUNEBOX_OutputNSD(TUNEBOX_HANDLE handle, TUNEBOX_WRITE write)
{
    auto* player = playerOf(handle);
    if (!player || !write) return;
    const std::vector<uint8_t> log = player->nsdLog();
    // Hand over the whole log, in pieces the callback can take.
    size_t done = 0;
    while (done < log.size()) {
        // At most 1 MiB at a time, which also fits the callback's int: a log of 2.5 MiB goes out
        // as 1, 1 and 0.5.
        const int piece = static_cast<int>(std::min<size_t>(log.size() - done, 1u << 20));
        const int written = write(log.data() + done, piece);
        // Zero or a negative result ends the output early. A short count makes the next piece
        // start where this one stopped, and the minimum below keeps a count larger than the piece
        // from skipping bytes.
        if (written <= 0) return;
        done += static_cast<size_t>(std::min(written, piece));
    }
}

// Frees the players with the song; a null handle does nothing.
TUNEBOX_API void TUNEBOX_Terminate(TUNEBOX_HANDLE handle) { delete handle; }
