/*
 * Decodes an NSD log into fields and a flat list of writes by moving one cursor through the bytes,
 * first over the header and then over a body whose layout depends on the sync field, and throws
 * when a read would pass the end.
 */
#include "nsd_reader.h"

#include <stdexcept>

namespace wavora::test {

NsdLog readNsd(const uint8_t* bytes, size_t size)
{
    size_t at = 0;
    auto need = [&](size_t n) {
        if (at + n > size) throw std::runtime_error("log ends early");
    };
    auto le = [&](int width) {
        need(static_cast<size_t>(width));
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[at++]) << (8 * i);
        return value;
    };
    // Seven bits a byte, lowest first, with the top bit set while more follow: $AC $02 is 44 + (2
    // << 7) = 300.
    auto varint = [&]() {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            need(1);
            const uint8_t b = bytes[at++];
            value |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return value;
        }
    };
    NsdLog log;
    need(4);
    log.tag.assign(bytes, bytes + 4);
    at = 4;
    log.version = static_cast<uint16_t>(le(2));
    log.headerSize = static_cast<uint16_t>(le(2));
    log.sync = static_cast<int32_t>(le(4));
    log.song = static_cast<uint8_t>(le(1));
    log.region = static_cast<uint8_t>(le(1));
    log.expansion = static_cast<uint8_t>(le(1));
    log.flags = static_cast<uint8_t>(le(1));
    log.clock = le(4);
    log.playMicroseconds = le(4);
    log.writeCount = le(4);
    log.span = le(4);
    // Goes by the size the header states, so fields added after the known ones are skipped.
    at = log.headerSize;
    if (log.sync == 0) {
        int64_t time = 0;
        while (at < size) {
            // Each write stores the cycles since the one before; the sum is its absolute time.
            time += static_cast<int64_t>(varint());
            const uint16_t address = static_cast<uint16_t>(le(2));
            log.writes.push_back({time, address, static_cast<uint8_t>(le(1))});
        }
    } else {
        for (uint32_t group = 0; group < log.span; ++group) {
            // A group without writes is just a zero count, yet it still advances the group number
            // used as the time.
            for (uint64_t n = varint(); n > 0; --n) {
                const uint16_t address = static_cast<uint16_t>(le(2));
                log.writes.push_back({group, address, static_cast<uint8_t>(le(1))});
            }
        }
        if (at != size) throw std::runtime_error("bytes after the last group");
    }
    return log;
}

}  // namespace wavora::test
