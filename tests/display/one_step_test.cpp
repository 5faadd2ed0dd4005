// The EGA drawers' one steps against the same drawing made register write by register write,
// with the timer tick falling before, among and after the writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "display/driver.h"
#include "display/font.h"
#include "frame/startup.h"
#include "platform/ega.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp::testing {
namespace {

// What a tick's handler sees of the planes: a hash of all four.
std::uint64_t PlanesHash(const platform::Ega& ega) {
  std::uint64_t hash = 1469598103934665603u;
  for (int plane = 0; plane < 4; ++plane) {
    for (const std::uint8_t byte : ega.plane(plane)) hash = (hash ^ byte) * 1099511628211u;
  }
  return hash;
}

// An EGA machine in graphics mode whose tick handler records the planes it finds. With
// one_by_one, the sequencer's data port reaches the card through a device in front of it, so
// that no one step may stand for its writes.
class Rig {
 public:
  explicit Rig(bool one_by_one) : machine_(platform::DefaultMachineConfig()), p_(machine_) {
    AllocateSegments(p_);
    p_.display.Driver.SetGraphicsMode(p_);
    if (one_by_one) {
      card_ = machine_.ports.Writer(0x3C5);
      machine_.ports.Register(0x3C5, &card_, nullptr, [](void* card, std::uint8_t v) {
        const auto& [device, write] = *static_cast<Writer*>(card);
        write(device, v);
      });
    }
    machine_.clock.SetVector(platform::kTimerTickVector, {&Rig::Tick, this});
    for (std::size_t i = 0; i < p_.pictures.LineBuffer.size(); ++i) {
      p_.pictures.LineBuffer[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
    }
    for (std::size_t i = 0; i < p_.display.ColourFile.size(); ++i) {
      p_.display.ColourFile[i] = static_cast<std::uint8_t>((i * 5 % 16) << 4);
    }
  }

  // Runs `draw` with the next tick due `due_in` cycles from now.
  void Run(platform::Cycles due_in, const std::function<void(Program&)>& draw) {
    platform::Clock& clock = machine_.clock;
    clock.Advance(clock.NextTickDue() - clock.Now() - due_in);
    draw(p_);
    // The registers as the drawing left them: a byte through the map mask, one back through
    // the read map select.
    machine_.memory.Write8(0xA000, 0x3FFF, 0x5A);
    read_back_ = machine_.memory.Read8(0xA000, 0x3FFE);
  }

  const platform::Ega& ega() const { return static_cast<const platform::Ega&>(*machine_.video); }
  platform::Cycles now() const { return machine_.clock.Now(); }
  std::uint64_t ticks() const { return machine_.clock.TicksDelivered(); }
  const std::vector<std::uint64_t>& seen() const { return seen_; }
  std::uint8_t read_back() const { return read_back_; }

 private:
  using Writer = std::pair<void*, platform::PortBus::WriteHandler>;
  static void Tick(void* rig) {
    auto& self = *static_cast<Rig*>(rig);
    self.seen_.push_back(PlanesHash(self.ega()));
  }

  platform::Machine machine_;
  Program p_;
  Writer card_{};
  std::vector<std::uint64_t> seen_;
  std::uint8_t read_back_ = 0;
};

TEST(EgaOneStepTest, DrawingInOneStepLeavesTheMachineAsWriteByWriteWhereverTheTickFalls) {
  struct DrawCase {
    const char* name;
    // Register writes the drawing makes: the sweep of the tick covers them all.
    platform::Cycles accesses;
    std::function<void(Program&)> draw;
  };
  const auto glyphs = [](Program& p) {
    // The pointer shown beside the glyphs: its cell is saved, drawn and erased around each.
    p.input.PointerCursor = {3, 2};
    p.display.Driver.SavePointerBackground(p);
    p.display.Driver.DrawPointer(p);
    p.input.PointerVisible = 1;
    p.text.TextCursor = {2, 2};
    for (const char c : {'A', 'g', '?'}) {
      p.text.TextColour = static_cast<std::uint8_t>(c % 16);
      p.display.Driver.DrawChar(p, static_cast<std::uint16_t>(c - kFirstGlyphCode));
    }
  };
  const DrawCase cases[] = {
      // 8 columns of 40 lines, 8 writes a cell line: more than one step holds.
      {"picture", 8 * 40 * 8, [](Program& p) { p.display.Driver.DrawPictureAt(p, 16, 3, 64, 40); }},
      {"glyphs beside the pointer", 3 * (8 * 4 + 3 * 8) + 16, glyphs},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // From a tick due at once to one due after the drawing, through every write of the first
    // and the last lines and a stride through the rest.
    std::vector<platform::Cycles> dues;
    const platform::Cycles span = 10 * (c.accesses + 4);
    for (platform::Cycles d = 0; d <= span; d += d < 200 || d + 200 > span ? 1 : 37) {
      dues.push_back(d);
    }
    for (const platform::Cycles due : dues) {
      SCOPED_TRACE(due);
      Rig one_step(false);
      Rig one_by_one(true);
      one_step.Run(due, c.draw);
      one_by_one.Run(due, c.draw);
      ASSERT_EQ(one_step.now(), one_by_one.now());
      ASSERT_EQ(one_step.ticks(), one_by_one.ticks());
      ASSERT_EQ(one_step.seen(), one_by_one.seen());
      ASSERT_EQ(one_step.read_back(), one_by_one.read_back());
      for (int plane = 0; plane < 4; ++plane) {
        ASSERT_TRUE(std::ranges::equal(one_step.ega().plane(plane), one_by_one.ega().plane(plane)))
            << "plane " << plane;
      }
    }
  }
}

}  // namespace
}  // namespace pp::testing
