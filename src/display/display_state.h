#pragma once
#include <cstdint>

namespace pp {

struct DisplayState {};

}  // namespace pp
