#pragma once
#include <cstdint>

namespace pp {

struct StoryState {};

}  // namespace pp
