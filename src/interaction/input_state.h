#pragma once
#include <cstdint>

namespace pp {

struct InputState {};

}  // namespace pp
