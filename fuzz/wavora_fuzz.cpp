// The sound library on one NSF image, through its exported functions. The
// input's last four bytes choose how it is played, the bytes before them
// are the image:
//   song      the song number (signed: 0 and negative numbers included)
//   rate      the sample rate, 1,500 Hz a step (0: rate 0)
//   flags     bits 0-1: 2.5, 5, 10 or 20 ms are rendered (a play period
//             is about 17 ms);
//             bit 2: samples into a buffer, else time only advanced;
//             bit 3: the song is reset and rendered once more;
//             bit 4: loaded without a log, else the NSD log is recorded
//                    and delivered; bit 5: the log is taken 100 bytes a call
//   sync      the log's sync type (signed)
#include <wavora/tunebox.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr size_t controlBytes = 4;
constexpr int32_t maxChunk = 2048;

int writeLimit = 0;  // most bytes the log writer takes in one call; 0: all

int takeLog(const void*, int count) { return writeLimit > 0 ? std::min(count, writeLimit) : count; }

void render(TUNEBOX_HANDLE song, int32_t samples, bool intoBuffer) {
    static int16_t buffer[maxChunk];
    while (samples > 0) {
        const int32_t chunk = std::min(samples, maxChunk);
        TUNEBOX_Render(song, intoBuffer ? buffer : nullptr, chunk);
        samples -= chunk;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < controlBytes) return 0;
    const size_t imageSize = size - controlBytes;
    const int8_t songNo = static_cast<int8_t>(data[imageSize]);
    const int32_t rate = data[imageSize + 1] * 1500;
    const uint8_t flags = data[imageSize + 2];
    const int8_t syncType = static_cast<int8_t>(data[imageSize + 3]);
    const bool withLog = (flags & 0x10) == 0;

    // The library reads the image in place: a copy of exactly its size lets
    // the address sanitizer see any read past its end.
    const std::vector<uint8_t> image(data, data + imageSize);
    TUNEBOX_HANDLE song = withLog ? TUNEBOX_StartNSD(image.data(), static_cast<uint32_t>(imageSize), syncType)
                                  : TUNEBOX_Load(image.data(), static_cast<uint32_t>(imageSize));
    if (!song) return 0;
    TUNEBOX_SetSongNo(song, songNo);
    TUNEBOX_SetFrequency(song, rate);
    TUNEBOX_Reset(song);
    const int32_t samples = std::max<int32_t>(rate, 1000) / 400 << (flags & 3);
    render(song, samples, (flags & 4) != 0);
    if (flags & 8) {
        TUNEBOX_Reset(song);
        render(song, samples, (flags & 4) != 0);
    }
    if (withLog) {
        writeLimit = (flags & 0x20) ? 100 : 0;
        TUNEBOX_OutputNSD(song, takeLog);
    }
    TUNEBOX_Terminate(song);
    return 0;
}
