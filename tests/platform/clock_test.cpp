#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ports.h"

namespace pp::platform {
namespace {

// A 1Ch handler that records what the machine looked like each time it ran.
struct TickRecorder {
  explicit TickRecorder(Clock& c, PortBus* p = nullptr) : clock(&c), ports(p) {
    clock->SetVector(kTimerTickVector, {&TickRecorder::Handler, this});
  }
  Clock* clock;
  PortBus* ports;
  std::vector<Cycles> seen_now;
  std::vector<bool> seen_interrupts_enabled;

  static void Handler(void* context) {
    auto* self = static_cast<TickRecorder*>(context);
    self->seen_now.push_back(self->clock->Now());
    self->seen_interrupts_enabled.push_back(self->clock->InterruptsEnabled());
    // A port access inside the handler is neither charged nor a way back into it.
    if (self->ports != nullptr) self->ports->Out(0x61, 0);
  }
};

TEST(ClockTest, DeliversAboutEighteenTicksASecond) {
  Clock clock;
  TickRecorder recorder(clock);
  // Ten seconds of machine time in small steps, one delivery point each.
  const Cycles ten_seconds = MillisecondsToCycles(10000);
  while (clock.Now() < ten_seconds) {
    clock.Advance(1000);
    clock.DeliveryPoint();
  }
  EXPECT_NEAR(static_cast<double>(recorder.seen_now.size()), 182.0, 1.0);
  EXPECT_EQ(clock.TicksDelivered(), recorder.seen_now.size());
}

TEST(ClockTest, HandlerRunsAtItsDueTimeWithInterruptsOff) {
  Clock clock;
  PortBus ports(clock, 7);
  TickRecorder recorder(clock, &ports);
  clock.Advance(3 * kTickCycles + 123);
  clock.DeliveryPoint();
  // Three ticks fell due at once: each handler call sees its own moment.
  EXPECT_EQ(recorder.seen_now,
            (std::vector<Cycles>{kTickCycles, 2 * kTickCycles, 3 * kTickCycles}));
  EXPECT_EQ(recorder.seen_interrupts_enabled, (std::vector<bool>{false, false, false}));
  // The handler's port accesses cost nothing, and time resumes where it was.
  EXPECT_EQ(clock.Now(), 3 * kTickCycles + 123);
  EXPECT_TRUE(clock.InterruptsEnabled());
  EXPECT_FALSE(clock.InInterrupt());
}

TEST(ClockTest, DisabledInterruptsDeferTicksToTheNextDeliveryPoint) {
  Clock clock;
  TickRecorder recorder(clock);
  clock.DisableInterrupts();
  clock.Advance(2 * kTickCycles + 5);
  clock.DeliveryPoint();
  EXPECT_TRUE(recorder.seen_now.empty());
  clock.EnableInterrupts();
  // Enabling alone delivers nothing; the next delivery point does.
  EXPECT_TRUE(recorder.seen_now.empty());
  clock.DeliveryPoint();
  EXPECT_EQ(recorder.seen_now, (std::vector<Cycles>{kTickCycles, 2 * kTickCycles}));
}

TEST(ClockTest, TicksWithNoHandlerInstalledAreUsedUp) {
  Clock clock;
  clock.Advance(2 * kTickCycles);
  clock.DeliveryPoint();
  TickRecorder recorder(clock);
  clock.DeliveryPoint();
  EXPECT_TRUE(recorder.seen_now.empty());
  EXPECT_EQ(clock.TicksDelivered(), 2u);
}

TEST(PortBusTest, AccessesCostTimeAndDeliverTicks) {
  Clock clock;
  PortBus ports(clock, 10);
  std::vector<std::uint8_t> written;
  ports.Register(
      0x300, &written, [](void*) { return std::uint8_t{0x5A}; },
      [](void* log, std::uint8_t v) {
        static_cast<std::vector<std::uint8_t>*>(log)->push_back(v);
      });
  TickRecorder recorder(clock);

  EXPECT_EQ(ports.In(0x300), 0x5A);
  ports.Out(0x300, 0xC3);
  EXPECT_EQ(written, (std::vector<std::uint8_t>{0xC3}));
  // Undecoded ports float high and swallow writes, and still take bus time.
  EXPECT_EQ(ports.In(0x301), 0xFF);
  ports.Out(0x301, 0x11);
  EXPECT_EQ(clock.Now(), 40u);

  clock.Advance(kTickCycles);
  EXPECT_TRUE(recorder.seen_now.empty());
  ports.In(0x300);
  EXPECT_EQ(recorder.seen_now.size(), 1u);
}

}  // namespace
}  // namespace pp::platform
