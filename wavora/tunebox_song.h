// What a TUNEBOX_HANDLE points at, for the files of exported functions.
#pragma once

#include <memory>

#include "player.h"

struct TuneboxSong {
    std::unique_ptr<wavora::Player> player;
};

namespace wavora {

inline Player* playerOf(TUNEBOX_HANDLE handle) { return handle ? handle->player.get() : nullptr; }

}  // namespace wavora
