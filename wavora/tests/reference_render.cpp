/*
 * Plays one track through libgme in a single call and reduces its interleaved stereo to one
 * channel.
 */
#include "reference_render.h"

#include <gme/gme.h>

namespace wavora::test {

Samples renderReference(const std::string& image, int song, int rate, double seconds, ReferenceChannels channels)
{
    Music_Emu* emu = nullptr;
    if (gme_open_data(image.data(), static_cast<long>(image.size()), &emu, rate) != nullptr) return {};
    // Keeps silence in the output as it falls, so that sample times stay comparable with another
    // rendering.
    gme_ignore_silence(emu, 1);
    // libgme counts tracks from 0.
    gme_start_track(emu, song - 1);
    // Truncating before doubling keeps the count even, a left and a right for each sample.
    std::vector<short> stereo(static_cast<size_t>(seconds * rate) * 2);
    gme_play(emu, static_cast<int>(stereo.size()), stereo.data());
    gme_delete(emu);
    Samples samples(stereo.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = channels == ReferenceChannels::Left
                         ? stereo[2 * i]
                         : static_cast<int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
    return samples;
}

}  // namespace wavora::test
