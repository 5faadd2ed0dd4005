#pragma once
// The Hercules driver: the adapter's 720 x 348 monochrome graphics, programmed through its own
// registers, with the 640 x 200 picture centred on it (74 lines down, 40 screen pixels in).
// Drawing and text are the CGA driver's, through this driver's line table.
#include <cstdint>

#include "display/driver.h"

namespace pp::hercules {

// The driver's twelve operations, in slot order.
DisplayDriver DriverTemplate();

}  // namespace pp::hercules
