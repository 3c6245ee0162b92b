// A stand-in for the sound library that records every call made to it, so
// that the tests can check what the programs ask of the library and in what
// order. The record goes to the file named by TUNEBOX_CALLS, one line per
// call; a run of identical lines is written once with " xN" after it.
// Render fills sample k after Reset with the value k (mod 65536); the log is
// a short text naming the song, rate, sync type and the samples' worth of
// time played. With TUNEBOX_REFUSE set, Load and StartNSD return null.
#include <wavora/tunebox.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct TuneboxSong {
    std::string image;  // a copy, to tell at Terminate whether the caller kept it unchanged
    const void* caller = nullptr;
    int32_t songNo = 0, rate = 0, syncType = -1;
    uint64_t position = 0;
};

namespace {

class CallRecord {
public:
    ~CallRecord() { flush(); }
    void add(const std::string& line)
    {
        if (line == pending_) {
            ++repeats_;
            return;
        }
        flush();
        pending_ = line;
        repeats_ = 1;
    }
    void flush()
    {
        const char* name = std::getenv("TUNEBOX_CALLS");
        if (pending_.empty() || !name) return;
        if (std::FILE* f = std::fopen(name, "ab")) {
            if (repeats_ > 1)
                std::fprintf(f, "%s x%d\n", pending_.c_str(), repeats_);
            else
                std::fprintf(f, "%s\n", pending_.c_str());
            std::fclose(f);
        }
        pending_.clear();
    }

private:
    std::string pending_;
    int repeats_ = 0;
};

CallRecord record;

TUNEBOX_HANDLE open(const void* image, uint32_t length, int32_t syncType)
{
    if (std::getenv("TUNEBOX_REFUSE")) return nullptr;
    auto* song = new TuneboxSong;
    song->image.assign(static_cast<const char*>(image), length);
    song->caller = image;
    song->syncType = syncType;
    return song;
}

}  // namespace

TUNEBOX_API TUNEBOX_HANDLE TUNEBOX_Load(const void* image, uint32_t length)
{
    record.add("Load " + std::to_string(length));
    return open(image, length, -1);
}

TUNEBOX_API TUNEBOX_HANDLE TUNEBOX_StartNSD(const void* image, uint32_t length, int32_t syncType)
{
    record.add("StartNSD " + std::to_string(length) + " sync " + std::to_string(syncType));
    return open(image, length, syncType);
}

TUNEBOX_API void TUNEBOX_SetSongNo(TUNEBOX_HANDLE song, int32_t songNo)
{
    record.add("SetSongNo " + std::to_string(songNo));
    song->songNo = songNo;
}

TUNEBOX_API void TUNEBOX_SetFrequency(TUNEBOX_HANDLE song, int32_t rate)
{
    record.add("SetFrequency " + std::to_string(rate));
    song->rate = rate;
}

TUNEBOX_API void TUNEBOX_Reset(TUNEBOX_HANDLE song)
{
    record.add("Reset");
    song->position = 0;
}

TUNEBOX_API void TUNEBOX_Render(TUNEBOX_HANDLE song, int16_t* buffer, int32_t count)
{
    record.add(std::string("Render ") + (buffer ? "buffer " : "null ") + std::to_string(count));
    for (int32_t i = 0; buffer && i < count; ++i) {
        const auto value = static_cast<uint16_t>(song->position + static_cast<uint64_t>(i));
        const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
        std::memcpy(&buffer[i], bytes, 2);
    }
    song->position += static_cast<uint64_t>(count);
}

TUNEBOX_API void TUNEBOX_OutputNSD(TUNEBOX_HANDLE song, TUNEBOX_WRITE write)
{
    const std::string head = "log of song " + std::to_string(song->songNo) + " at " + std::to_string(song->rate) +
                             " Hz, sync " + std::to_string(song->syncType) + "\n";
    const std::string tail = std::to_string(song->position) + " samples\n";
    const int wrote[3] = {write(head.data(), static_cast<int>(head.size())),
                          write(tail.data(), static_cast<int>(tail.size())), write(tail.data(), 0)};
    record.add("OutputNSD wrote " + std::to_string(wrote[0]) + " " + std::to_string(wrote[1]) + " " +
               std::to_string(wrote[2]));
}

TUNEBOX_API void TUNEBOX_Terminate(TUNEBOX_HANDLE song)
{
    const bool kept = std::memcmp(song->caller, song->image.data(), song->image.size()) == 0;
    record.add(std::string("Terminate, image ") + (kept ? "unchanged" : "changed"));
    record.flush();
    delete song;
}

// The track information the programs ask for: the stand-in's songs state
// nothing, and these calls are not recorded.
TUNEBOX_API int32_t WAVORA_StartTrack(TUNEBOX_HANDLE) { return 1; }
TUNEBOX_API int32_t WAVORA_TrackLength(TUNEBOX_HANDLE, int32_t) { return WAVORA_UNKNOWN; }
TUNEBOX_API int32_t WAVORA_TrackFade(TUNEBOX_HANDLE, int32_t) { return WAVORA_UNKNOWN; }
TUNEBOX_API void WAVORA_SetFade(TUNEBOX_HANDLE, int32_t, int32_t) {}
