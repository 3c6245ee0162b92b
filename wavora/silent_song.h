// A song that plays nothing: stands in until playback lands.
#pragma once

#include <cstdint>
#include <vector>

namespace wavora {

class Song {
public:
    static Song* load(const uint8_t* image, uint32_t length);
    void setSongNo(int32_t songNo) { songNo_ = songNo; }
    void setFrequency(int32_t rate) { rate_ = rate; }
    void reset() {}
    void render(int16_t* buffer, int32_t count);
private:
    int32_t songNo_ = 1;
    int32_t rate_ = 44100;
};

}  // namespace wavora
