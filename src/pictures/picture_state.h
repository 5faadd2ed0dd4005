#pragma once
#include <cstdint>

namespace pp {

struct PictureState {};

}  // namespace pp
