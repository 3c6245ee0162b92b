// Intel HEX output.
#include "hex.h"
#include "outputs.h"

std::string intelHex(const Link& link) {
    std::string out;
    for (uint32_t a = 0; a < 0x10000;) {
        if (!link.written[a]) {
            ++a;
            continue;
        }
        // A record stops at 16 bytes, at a gap or at the end of memory, so gaps are never filled.
        uint32_t n = 0;
        while (n < 16 && a + n < 0x10000 && link.written[a + n]) ++n;
        uint32_t sum = n + (a >> 8) + (a & 0xFF);
        out += ":" + hex2(n) + hex4(a) + "00";
        for (uint32_t i = 0; i < n; ++i) {
            out += hex2(link.image[a + i]);
            sum += link.image[a + i];
        }
        // The checksum brings the record's byte sum to 0 modulo 256: one byte 3E at 0100 sums to
        // 40, giving C0.
        out += hex2(-sum & 0xFF) + "\n";
        a += n;
    }
    return out + ":00000001FF\n";
}
