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
