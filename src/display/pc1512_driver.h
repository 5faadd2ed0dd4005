#pragma once
// The Amstrad PC1512 driver: BIOS mode 6 on the PC1512's four colour planes at B800h, in the
// CGA's line layout, behind a plane write mask (3DDh) and a plane read select (3DEh). Otherwise
// the EGA driver: both colours of each ColourPair, the same text and the same pointer.
#include <cstdint>

#include "display/driver.h"

namespace pp::pc1512 {

// The driver's twelve operations, in slot order.
DisplayDriver DriverTemplate();

}  // namespace pp::pc1512
