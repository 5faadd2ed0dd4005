#pragma once
// The CGA driver: BIOS mode 6, 640 x 200 with one bit per screen pixel at B800h, even lines from
// offset 0 and odd lines from 2000h. Colours reduce to black, white and their checkerboard.
#include <cstdint>

#include "display/driver.h"

namespace pp::cga {

// The driver's twelve operations, in slot order.
DisplayDriver DriverTemplate();

}  // namespace pp::cga
