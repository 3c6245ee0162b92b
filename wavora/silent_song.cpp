/*
 * Accepts an image by its length and first five bytes alone, then renders zeros whatever the image
 * holds.
 */
#include "silent_song.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace wavora {

Song* Song::load(const uint8_t* image, uint32_t length)
{
    if (image == nullptr || length < 128 || std::memcmp(image, "NESM\x1a", 5) != 0)
        return nullptr;
    // A failed allocation gives null, just as a rejected image does.
    return new (std::nothrow) Song;
}

void Song::render(int16_t* buffer, int32_t count)
{
    if (buffer != nullptr && count > 0)
        std::fill(buffer, buffer + count, int16_t{0});
}

}  // namespace wavora
