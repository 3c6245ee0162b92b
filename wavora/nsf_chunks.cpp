/*
 * Cuts a byte range into chunks and finds them by ID. Nothing is copied: the chunks point into the
 * caller's bytes and findChunk() returns a pointer into the vector, so both must outlive what is
 * taken from them.
 */
#include "nsf_chunks.h"

#include <algorithm>
#include <array>

namespace wavora {

namespace {

// The upper-case chunks this library understands.
constexpr std::array<std::string_view, 7> kKnownRequired = {"INFO", "DATA", "NEND", "BANK", "RATE", "NSF2", "VRC7"};

uint32_t le32(const uint8_t* bytes)
{
    // The top byte is widened to unsigned first, since shifting it by 24 as an int could reach the
    // sign bit.
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::optional<std::vector<Chunk>> readChunkList(const uint8_t* bytes, uint32_t size, bool needEnd)
{
    std::vector<Chunk> chunks;
    uint32_t at = 0;
    while (size - at >= 8) {
        const uint32_t length = le32(bytes + at);
        const std::string_view id(reinterpret_cast<const char*>(bytes + at + 4), 4);
        at += 8;
        // Comparing with the bytes left, not adding to `at`, keeps a huge length from wrapping
        // round.
        if (length > size - at) return std::nullopt;
        if (id == "NEND") return chunks;
        const bool required = id[0] >= 'A' && id[0] <= 'Z';
        if (required && std::find(kKnownRequired.begin(), kKnownRequired.end(), id) == kKnownRequired.end())
            return std::nullopt;
        chunks.push_back({id, bytes + at, length});
        at += length;
    }
    // Bytes too few for a chunk's frame end the list as a broken chunk would.
    if (at != size || needEnd) return std::nullopt;
    return chunks;
}

const Chunk* findChunk(const std::vector<Chunk>& chunks, std::string_view id)
{
    const auto found = std::find_if(chunks.rbegin(), chunks.rend(), [&](const Chunk& chunk) { return chunk.id == id; });
    return found == chunks.rend() ? nullptr : &*found;
}

}  // namespace wavora
