#include "platform/ports.h"

#include <utility>

namespace pp::platform {

void PortBus::Register(std::uint16_t port, ReadHandler read, WriteHandler write) {
  handlers_[port] = Handlers{std::move(read), std::move(write)};
}

std::uint8_t PortBus::In(std::uint16_t port) {
  if (!clock_.InInterrupt()) {
    clock_.Advance(access_cost_);
    clock_.DeliveryPoint();
  }
  const auto found = handlers_.find(port);
  if (found == handlers_.end() || !found->second.read) return 0xFF;
  return found->second.read();
}

void PortBus::Out(std::uint16_t port, std::uint8_t value) {
  if (!clock_.InInterrupt()) {
    clock_.Advance(access_cost_);
    clock_.DeliveryPoint();
  }
  const auto found = handlers_.find(port);
  if (found == handlers_.end() || !found->second.write) return;
  found->second.write(value);
}

}  // namespace pp::platform
