// Raw binary output.
#include "outputs.h"

#include <algorithm>

std::string binaryImage(const Link& link, uint8_t fill) {
    // These start values leave low above high when nothing was written, so the second loop does
    // not run and the image is empty.
    uint32_t low = 0x10000, high = 0;
    for (uint32_t a = 0; a < 0x10000; ++a)
        if (link.written[a]) {
            low = std::min(low, a);
            high = a + 1;
        }
    std::string out;
    for (uint32_t a = low; a < high; ++a) out += static_cast<char>(link.written[a] ? link.image[a] : fill);
    return out;
}
