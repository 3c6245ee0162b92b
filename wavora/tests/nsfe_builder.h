// Turns an NSF made from our ca65 test songs into NSFe and NSF2 files: the
// NSF's header becomes INFO, BANK and RATE chunks, its program DATA, and any
// further chunks are added as given. Used to build good and broken files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavora::test {

inline std::string le32(uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

inline std::string le16(uint16_t value) { return {static_cast<char>(value), static_cast<char>(value >> 8)}; }

// One chunk: payload length, four-letter ID, payload.
inline std::string chunk(const std::string& id, const std::string& payload)
{
    return le32(static_cast<uint32_t>(payload.size())) + id + payload;
}

// NUL-terminated strings, one after another.
inline std::string texts(const std::vector<std::string>& values)
{
    std::string out;
    for (const std::string& value : values) out += value + '\0';
    return out;
}

// Signed 32-bit values, one after another.
inline std::string values32(const std::vector<int32_t>& values)
{
    std::string out;
    for (int32_t value : values) out += le32(static_cast<uint32_t>(value));
    return out;
}

// The INFO chunk's payload for `nsf`'s header (10 bytes, the first song 0-based).
inline std::string infoOf(const std::string& nsf)
{
    return nsf.substr(8, 6) + nsf.substr(0x7A, 2) + nsf.substr(6, 1) + static_cast<char>(nsf[7] - 1);
}

inline std::string programOf(const std::string& nsf) { return nsf.substr(128); }

// An NSFe of `nsf`: INFO, then `before` (chunks between INFO and DATA),
// DATA, `after`, and NEND.
inline std::string nsfeOf(const std::string& nsf, const std::string& before, const std::string& after)
{
    return "NSFE" + chunk("INFO", infoOf(nsf)) + before + chunk("DATA", programOf(nsf)) + after + chunk("NEND", "");
}

// A version 2 NSF of `nsf` with `flags` at $7C and `metadata` after the
// program (whose length then goes to $7D-$7F).
inline std::string nsf2Of(const std::string& nsf, uint8_t flags, const std::string& metadata)
{
    std::string out = nsf;
    out[5] = 2;
    out[0x7C] = static_cast<char>(flags);
    const uint32_t length = metadata.empty() ? 0 : static_cast<uint32_t>(nsf.size() - 128);
    out.replace(0x7D, 3, le32(length).substr(0, 3));
    return out + metadata;
}

}  // namespace wavora::test
