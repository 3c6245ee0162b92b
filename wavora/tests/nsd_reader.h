// NSD logs read back by a reader written from docs/nsd-format.md, for the
// sound library's tests and the programs' tests alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wavora::test {

struct NsdWrite {
    int64_t when;  // CPU cycle (cpu logs) or group number (vsync logs)
    uint16_t address;
    uint8_t value;
    bool operator==(const NsdWrite&) const = default;
};

struct NsdLog {
    std::string tag;
    uint16_t version = 0, headerSize = 0;
    int32_t sync = 0;
    uint8_t song = 0, region = 0, expansion = 0, flags = 0;
    uint32_t clock = 0, playMicroseconds = 0, writeCount = 0, span = 0;
    std::vector<NsdWrite> writes;
};

// The header and every write; throws std::runtime_error for a log that
// ends early or has bytes after its last group.
NsdLog readNsd(const uint8_t* bytes, size_t size);
inline NsdLog readNsd(const std::vector<uint8_t>& bytes) { return readNsd(bytes.data(), bytes.size()); }
inline NsdLog readNsd(const std::string& bytes)
{
    return readNsd(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace wavora::test
