#pragma once
#include <cstdint>

namespace pp {

struct TextState {};

}  // namespace pp
