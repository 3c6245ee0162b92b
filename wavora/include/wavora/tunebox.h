// The interface of the Wavora sound library, as nsfwave and nsflog use it.
// The library is bound at load time; only these functions are exported.
// Usable from C and from C++.
#pragma once

#include <stdint.h>

#if defined(WAVORA_BUILD)
#define TUNEBOX_VISIBLE __attribute__((visibility("default")))
#else
#define TUNEBOX_VISIBLE
#endif

#if defined(__cplusplus)
#define TUNEBOX_API extern "C" TUNEBOX_VISIBLE
#else
#define TUNEBOX_API extern TUNEBOX_VISIBLE
#endif

// A song handle; null means failure.
typedef struct TuneboxSong* TUNEBOX_HANDLE;

// Appends `count` bytes to the open log and returns how many were written.
typedef int (*TUNEBOX_WRITE)(const void* bytes, int count);

enum { TUNEBOX_SYNC_CPU = 0, TUNEBOX_SYNC_VSYNC = 1 };

// The image is the whole NSF file; the caller keeps it valid and unchanged
// until TUNEBOX_Terminate has returned.
TUNEBOX_API TUNEBOX_HANDLE TUNEBOX_Load(const void* image, uint32_t length);
// As TUNEBOX_Load, and records every sound-register write for TUNEBOX_OutputNSD.
TUNEBOX_API TUNEBOX_HANDLE TUNEBOX_StartNSD(const void* image, uint32_t length, int32_t syncType);
// Song numbers are 1-based.
TUNEBOX_API void TUNEBOX_SetSongNo(TUNEBOX_HANDLE song, int32_t songNo);
// Output sample rate in Hz.
TUNEBOX_API void TUNEBOX_SetFrequency(TUNEBOX_HANDLE song, int32_t rate);
// Starts the selected song from its beginning.
TUNEBOX_API void TUNEBOX_Reset(TUNEBOX_HANDLE song);
// Fills `count` (at most 2048) signed 16-bit mono samples; with a null
// buffer only advances the song by that much time.
TUNEBOX_API void TUNEBOX_Render(TUNEBOX_HANDLE song, int16_t* buffer, int32_t count);
// Delivers the whole recorded log through `write` before returning.
TUNEBOX_API void TUNEBOX_OutputNSD(TUNEBOX_HANDLE song, TUNEBOX_WRITE write);
TUNEBOX_API void TUNEBOX_Terminate(TUNEBOX_HANDLE song);

// Track information, read from NSF, NSF2 and NSFe files. Tracks are numbered
// from 1, as TUNEBOX_SetSongNo numbers songs. Texts are NUL-terminated, as
// the file gives them (ASCII or UTF-8), owned by the handle and valid until
// TUNEBOX_Terminate; null means the file does not give that text. Lengths
// and fades are in milliseconds; WAVORA_UNKNOWN means the file does not say.
enum { WAVORA_UNKNOWN = -1 };
// The texts of the whole file, for WAVORA_FileText.
enum { WAVORA_GAME_TITLE = 0, WAVORA_ARTIST = 1, WAVORA_COPYRIGHT = 2, WAVORA_RIPPER = 3, WAVORA_NOTES = 4 };

// The number of tracks, and the track the file starts with.
TUNEBOX_API int32_t WAVORA_TrackCount(TUNEBOX_HANDLE song);
TUNEBOX_API int32_t WAVORA_StartTrack(TUNEBOX_HANDLE song);
TUNEBOX_API const char* WAVORA_FileText(TUNEBOX_HANDLE song, int32_t which);
TUNEBOX_API const char* WAVORA_TrackTitle(TUNEBOX_HANDLE song, int32_t track);
TUNEBOX_API const char* WAVORA_TrackAuthor(TUNEBOX_HANDLE song, int32_t track);
// The time the track plays before its fade begins, and the fade's length.
TUNEBOX_API int32_t WAVORA_TrackLength(TUNEBOX_HANDLE song, int32_t track);
TUNEBOX_API int32_t WAVORA_TrackFade(TUNEBOX_HANDLE song, int32_t track);
// 1 when the file marks the track as a sound effect, else 0.
TUNEBOX_API int32_t WAVORA_TrackIsSoundEffect(TUNEBOX_HANDLE song, int32_t track);
// The file's playlist: its length (0 when it has none) and its entries,
// counted from 0, each a track number; WAVORA_UNKNOWN past the end.
TUNEBOX_API int32_t WAVORA_PlaylistLength(TUNEBOX_HANDLE song);
TUNEBOX_API int32_t WAVORA_PlaylistTrack(TUNEBOX_HANDLE song, int32_t index);
// The expansion chips the file enables, as the NSF header's bits: $01 VRC6,
// $02 VRC7, $04 FDS, $08 MMC5, $10 Namco 163, $20 Sunsoft 5B.
TUNEBOX_API uint32_t WAVORA_ExpansionChips(TUNEBOX_HANDLE song);
// From `startMs` after TUNEBOX_Reset the output falls linearly to silence
// over `lengthMs` and stays silent; a negative start turns the fade off.
// Takes effect at the next TUNEBOX_Reset.
TUNEBOX_API void WAVORA_SetFade(TUNEBOX_HANDLE song, int32_t startMs, int32_t lengthMs);

// Channel controls: one channel per sound chip the song plays, the NES
// chip first (channels counted from 0). Volume (0 to 4, 1 as mixed), mute
// and pan (-1 left, 0 both sides, 1 right) take effect at the next
// TUNEBOX_Reset; TUNEBOX_Render gives the mono mix, with each channel's
// volume and mute but no pan.
TUNEBOX_API int32_t WAVORA_ChannelCount(TUNEBOX_HANDLE song);
// "NES", "VRC6", "VRC7", "FDS", "MMC5", "Namco 163" or "Sunsoft 5B"; null out of range.
TUNEBOX_API const char* WAVORA_ChannelName(TUNEBOX_HANDLE song, int32_t channel);
TUNEBOX_API void WAVORA_SetChannelMute(TUNEBOX_HANDLE song, int32_t channel, int32_t muted);
TUNEBOX_API void WAVORA_SetChannelVolume(TUNEBOX_HANDLE song, int32_t channel, float volume);
TUNEBOX_API void WAVORA_SetChannelPan(TUNEBOX_HANDLE song, int32_t channel, float pan);
// Fills `frames` (at most 2048) sample pairs, left then right, into
// `buffer` (2 × frames samples); with a null buffer only advances the song.
TUNEBOX_API void WAVORA_RenderStereo(TUNEBOX_HANDLE song, int16_t* buffer, int32_t frames);
