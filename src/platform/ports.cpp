/*
 * Stores a device's handlers at the port modulo 1024, replacing earlier ones.
 */
#include "platform/ports.h"

namespace pp::platform {

void PortBus::Register(std::uint16_t port, void* device, ReadHandler read, WriteHandler write) {
  handlers_[port % kDecodedPorts] = Handlers{device, read, write};
}

}  // namespace pp::platform
