// The exported WAVORA_ functions: the file's track information, read
// through the player, and the fade.
#include <string>

#include <wavora/tunebox.h>

#include "tunebox_song.h"

using wavora::NsfFile;
using wavora::playerOf;
using wavora::TrackInfo;

namespace {

// The file is reached through the handle's player, so a null handle gives null here and every
// caller turns that into its own default. The pointer is fetched afresh on each call, as a reset
// of the song can put another player into the handle.
const NsfFile* fileOf(TUNEBOX_HANDLE handle)
{
    const wavora::Player* player = playerOf(handle);
    return player ? &player->file() : nullptr;
}

// Callers number tracks from 1, the vector from 0: with three tracks, 1 to 3 are accepted, while 0
// and 4 give null. The test against 1 also keeps track 0 from becoming index -1.
const TrackInfo* trackOf(TUNEBOX_HANDLE handle, int32_t track)
{
    const NsfFile* file = fileOf(handle);
    if (!file || track < 1 || static_cast<size_t>(track) > file->tracks.size()) return nullptr;
    return &file->tracks[static_cast<size_t>(track - 1)];
}

// An absent text gives null and a present but empty one gives "", so the two stay distinguishable.
// The characters are not copied: the pointer lasts only as long as the string it came from.
const char* text(const std::optional<std::string>& value) { return value ? value->c_str() : nullptr; }

}  // namespace

TUNEBOX_API int32_t WAVORA_TrackCount(TUNEBOX_HANDLE handle)
{
    const NsfFile* file = fileOf(handle);
    return file ? static_cast<int32_t>(file->tracks.size()) : 0;
}

// A null handle and a stored start song of 0 both give 1, so the result is never 0.
TUNEBOX_API int32_t WAVORA_StartTrack(TUNEBOX_HANDLE handle)
{
    const NsfFile* file = fileOf(handle);
    return file && file->header.startSong != 0 ? file->header.startSong : 1;
}

// Null covers three cases: no handle, an unknown `which`, and a text the file does not have.
TUNEBOX_API const char* WAVORA_FileText(TUNEBOX_HANDLE handle, int32_t which)
{
    const NsfFile* file = fileOf(handle);
    if (!file) return nullptr;
    switch (which) {
    case WAVORA_GAME_TITLE: return text(file->title);
    case WAVORA_ARTIST: return text(file->artist);
    case WAVORA_COPYRIGHT: return text(file->copyright);
    case WAVORA_RIPPER: return text(file->ripper);
    case WAVORA_NOTES: return text(file->text);
    default: return nullptr;
    }
}

TUNEBOX_API const char* WAVORA_TrackTitle(TUNEBOX_HANDLE handle, int32_t track)
{
    const TrackInfo* info = trackOf(handle, track);
    return info ? text(info->title) : nullptr;
}

TUNEBOX_API const char* WAVORA_TrackAuthor(TUNEBOX_HANDLE handle, int32_t track)
{
    const TrackInfo* info = trackOf(handle, track);
    return info ? text(info->author) : nullptr;
}

// WAVORA_UNKNOWN answers for a null handle or a track out of range; otherwise the stored value
// goes out as it is.
TUNEBOX_API int32_t WAVORA_TrackLength(TUNEBOX_HANDLE handle, int32_t track)
{
    const TrackInfo* info = trackOf(handle, track);
    return info ? info->lengthMs : WAVORA_UNKNOWN;
}

TUNEBOX_API int32_t WAVORA_TrackFade(TUNEBOX_HANDLE handle, int32_t track)
{
    const TrackInfo* info = trackOf(handle, track);
    return info ? info->fadeMs : WAVORA_UNKNOWN;
}

// A track out of range gives 0 as well, the same answer as a track that is no sound effect.
TUNEBOX_API int32_t WAVORA_TrackIsSoundEffect(TUNEBOX_HANDLE handle, int32_t track)
{
    const TrackInfo* info = trackOf(handle, track);
    return info && info->soundEffect ? 1 : 0;
}

TUNEBOX_API int32_t WAVORA_PlaylistLength(TUNEBOX_HANDLE handle)
{
    const NsfFile* file = fileOf(handle);
    return file ? static_cast<int32_t>(file->playlist.size()) : 0;
}

// The index counts from 0 but the result from 1: an entry of 4 comes back as track 5, ready to
// pass to the track functions above.
TUNEBOX_API int32_t WAVORA_PlaylistTrack(TUNEBOX_HANDLE handle, int32_t index)
{
    const NsfFile* file = fileOf(handle);
    if (!file || index < 0 || static_cast<size_t>(index) >= file->playlist.size()) return WAVORA_UNKNOWN;
    return file->playlist[static_cast<size_t>(index)] + 1;
}

TUNEBOX_API uint32_t WAVORA_ExpansionChips(TUNEBOX_HANDLE handle)
{
    const NsfFile* file = fileOf(handle);
    return file ? file->header.expansion : 0;
}

// Reaches the handle's own player only; the side players of a panned song take their settings from
// it in TuneboxSong::reset().
TUNEBOX_API void WAVORA_SetFade(TUNEBOX_HANDLE handle, int32_t startMs, int32_t lengthMs)
{
    if (wavora::Player* player = playerOf(handle)) player->setFade(startMs, lengthMs);
}
