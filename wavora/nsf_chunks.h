// The chunk lists of NSFe files and of NSF2 metadata: each chunk is a
// 32-bit payload length, a four-letter ID and the payload. An ID that starts
// with an upper-case letter marks a chunk needed to play the file, so an
// unknown one makes the list unusable; unknown lower-case chunks are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace wavora {

struct Chunk {
    std::string_view id;  // four letters
    const uint8_t* data;  // the payload, inside the list's bytes
    uint32_t size;
};

// The chunks of `bytes` up to and without NEND, in file order, each length
// checked against the bytes. Null when a chunk runs past the end, when the
// list ends without NEND and `needEnd` is set, or when an upper-case ID is
// not one this library plays.
std::optional<std::vector<Chunk>> readChunkList(const uint8_t* bytes, uint32_t size, bool needEnd);

// The last chunk with `id`, or null.
const Chunk* findChunk(const std::vector<Chunk>& chunks, std::string_view id);

}  // namespace wavora
