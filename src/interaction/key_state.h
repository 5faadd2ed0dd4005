#pragma once
#include <cstdint>

namespace pp {

struct KeyState {};

}  // namespace pp
