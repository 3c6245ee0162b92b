// The eight exported functions: thin wrappers around the song object.
#include "silent_song.h"
#include "tunebox.h"

struct TuneboxSong {
    wavora::Song* song;
};

namespace {
wavora::Song* songOf(TUNEBOX_HANDLE handle) { return handle ? handle->song : nullptr; }
}

TUNEBOX_API TUNEBOX_HANDLE TUNEBOX_Load(const void* image, uint32_t length)
{
    wavora::Song* song = wavora::Song::load(static_cast<const uint8_t*>(image), length);
    return song ? new TuneboxSong{song} : nullptr;
}

TUNEBOX_API TUNEBOX_HANDLE TUNEBOX_StartNSD(const void* image, uint32_t length, int32_t)
{
    return TUNEBOX_Load(image, length);
}

TUNEBOX_API void TUNEBOX_SetSongNo(TUNEBOX_HANDLE handle, int32_t songNo)
{
    if (auto* song = songOf(handle)) song->setSongNo(songNo);
}

TUNEBOX_API void TUNEBOX_SetFrequency(TUNEBOX_HANDLE handle, int32_t rate)
{
    if (auto* song = songOf(handle)) song->setFrequency(rate);
}

TUNEBOX_API void TUNEBOX_Reset(TUNEBOX_HANDLE handle)
{
    if (auto* song = songOf(handle)) song->reset();
}

TUNEBOX_API void TUNEBOX_Render(TUNEBOX_HANDLE handle, int16_t* buffer, int32_t count)
{
    if (auto* song = songOf(handle)) song->render(buffer, count);
}

TUNEBOX_API void TUNEBOX_OutputNSD(TUNEBOX_HANDLE, TUNEBOX_WRITE) {}

TUNEBOX_API void TUNEBOX_Terminate(TUNEBOX_HANDLE handle)
{
    if (handle == nullptr) return;
    delete handle->song;
    delete handle;
}
