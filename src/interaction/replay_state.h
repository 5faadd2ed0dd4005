#pragma once
#include <cstdint>

namespace pp {

struct ReplayState {};

}  // namespace pp
