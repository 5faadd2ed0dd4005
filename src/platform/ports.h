#pragma once
// The I/O port bus. Each device registers the ports it decodes; nothing else knows their numbers.
#include <array>
#include <cstdint>
#include <utility>

#include "platform/clock.h"

namespace pp::platform {

class PortBus {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  // A device's handlers take the device they were registered with: an access is one indirect
  // call, as it runs for every read of a stick probe and every register write of a drawing.
  using ReadHandler = std::uint8_t (*)(void* device);
  using WriteHandler = void (*)(void* device, std::uint8_t value);

  // access_cost: machine time one IN or OUT takes (an ISA bus cycle with the loop around it).
  PortBus(Clock& clock, Cycles access_cost) : clock_(clock), access_cost_(access_cost) {}

  // Either handler may be null: reads then give FFh (an undecoded port), writes are dropped.
  void Register(std::uint16_t port, void* device, ReadHandler read, WriteHandler write);

  // Both are delivery points and cost access_cost of machine time (none inside an interrupt).
  // Inline, as a stick probe makes seventy of them at every poll.
  std::uint8_t In(std::uint16_t port) {
    Access();
    const Handlers& handlers = handlers_[port % kDecodedPorts];
    return handlers.read != nullptr ? handlers.read(handlers.device) : 0xFF;
  }
  // The device and write handler at `port`, so that a device put in front of it can pass writes
  // on.
  std::pair<void*, WriteHandler> Writer(std::uint16_t port) const {
    const Handlers& handlers = handlers_[port % kDecodedPorts];
    return {handlers.device, handlers.write};
  }
  // Whether `port` reaches `device`.
  bool Decodes(std::uint16_t port, const void* device) const {
    return handlers_[port % kDecodedPorts].device == device;
  }
  // Whether the delivery points of the next `count` accesses would deliver nothing: inside an
  // interrupt, with interrupts disabled, or with no tick falling due by the last of them.
  bool DeliversNothingFor(std::uint64_t count) const {
    return clock_.InInterrupt() || !clock_.InterruptsEnabled() ||
           clock_.Now() + count * access_cost_ < clock_.NextTickDue();
  }
  // The most accesses whose delivery points would deliver nothing from now on: DeliversNothingFor
  // holds for every count up to it and for none above.
  std::uint64_t AccessesWithoutDeliveryRoom() const {
    constexpr std::uint64_t kUnlimited = ~std::uint64_t{0};
    if (clock_.InInterrupt() || !clock_.InterruptsEnabled()) return kUnlimited;
    const Cycles now = clock_.Now();
    const Cycles due = clock_.NextTickDue();
    if (now >= due) return 0;
    return access_cost_ == 0 ? kUnlimited : (due - now - 1) / access_cost_;
  }
  // The machine time of `count` accesses whose delivery points deliver nothing
  // (DeliversNothingFor): a timing loop's reads, or a drawer's register writes, in one step.
  void AccessesWithoutDelivery(std::uint64_t count) {
    if (!clock_.InInterrupt()) clock_.Advance(count * access_cost_);
  }
  void Out(std::uint16_t port, std::uint8_t value) {
    Access();
    const Handlers& handlers = handlers_[port % kDecodedPorts];
    if (handlers.write != nullptr) handlers.write(handlers.device, value);
  }

 private:
  struct Handlers {
    void* device = nullptr;
    ReadHandler read = nullptr;
    WriteHandler write = nullptr;
  };
  void Access() {
    if (clock_.InInterrupt()) return;
    clock_.Advance(access_cost_);
    clock_.DeliveryPoint();
  }

  Clock& clock_;
  Cycles access_cost_;
  // The PC's I/O bus decodes ten address lines, so a flat table of 1024 ports serves every
  // device, and a port above 3FFh reaches the one it aliases as on the real bus.
  static constexpr std::uint16_t kDecodedPorts = 0x400;
  std::array<Handlers, kDecodedPorts> handlers_{};
};

}  // namespace pp::platform
