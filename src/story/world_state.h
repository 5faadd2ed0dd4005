#pragma once
#include <cstdint>

namespace pp {

struct WorldState {};

}  // namespace pp
