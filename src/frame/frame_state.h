#pragma once
#include <cstdint>

namespace pp {

struct FrameState {};

}  // namespace pp
