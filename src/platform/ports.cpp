#include "platform/ports.h"

namespace pp::platform {

void PortBus::Register(std::uint16_t port, void* device, ReadHandler read, WriteHandler write) {
  handlers_[port % kDecodedPorts] = Handlers{device, read, write};
}

std::uint8_t PortBus::In(std::uint16_t port) {
  if (!clock_.InInterrupt()) {
    clock_.Advance(access_cost_);
    clock_.DeliveryPoint();
  }
  const Handlers& handlers = handlers_[port % kDecodedPorts];
  return handlers.read != nullptr ? handlers.read(handlers.device) : 0xFF;
}

void PortBus::Out(std::uint16_t port, std::uint8_t value) {
  if (!clock_.InInterrupt()) {
    clock_.Advance(access_cost_);
    clock_.DeliveryPoint();
  }
  const Handlers& handlers = handlers_[port % kDecodedPorts];
  if (handlers.write != nullptr) handlers.write(handlers.device, value);
}

}  // namespace pp::platform
