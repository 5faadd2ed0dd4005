#include "platform/ports.h"

#include <utility>

namespace pp::platform {

void PortBus::Register(std::uint16_t port, ReadHandler read, WriteHandler write) {
  handlers_[port % kDecodedPorts] = Handlers{std::move(read), std::move(write)};
}

std::uint8_t PortBus::In(std::uint16_t port) {
  if (!clock_.InInterrupt()) {
    clock_.Advance(access_cost_);
    clock_.DeliveryPoint();
  }
  const Handlers& handlers = handlers_[port % kDecodedPorts];
  return handlers.read ? handlers.read() : 0xFF;
}

void PortBus::Out(std::uint16_t port, std::uint8_t value) {
  if (!clock_.InInterrupt()) {
    clock_.Advance(access_cost_);
    clock_.DeliveryPoint();
  }
  const Handlers& handlers = handlers_[port % kDecodedPorts];
  if (handlers.write) handlers.write(value);
}

}  // namespace pp::platform
