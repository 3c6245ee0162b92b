// The reference player's rendering of a song, for the cross-checks of the
// tests (only the tests link the reference player).
#pragma once

#include <string>

#include "sound_analysis.h"

namespace wavora::test {

// Which of the reference's two channels make the samples.
enum class ReferenceChannels { Left, Average };

// `seconds` of song `song` (from 1) at `rate`; empty when the reference
// refuses the image.
Samples renderReference(const std::string& image, int song, int rate, double seconds, ReferenceChannels channels);

}  // namespace wavora::test
