#pragma once
#include <cstdint>

namespace pp {

struct MusicState {};

}  // namespace pp
