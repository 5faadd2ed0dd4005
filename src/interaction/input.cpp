#include "interaction/input.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "interaction/pointer.h"

namespace pp {
namespace {

constexpr std::uint16_t kGamePort = 0x201;
constexpr std::uint16_t kEquipmentGamePort = 1u << 12;
constexpr std::uint8_t kAxisXBit = 1u << 2;
constexpr std::uint8_t kAxisYBit = 1u << 3;
constexpr std::uint8_t kButtonBits = 0xC0;
// The port's timers are read at most this many times per axis.
constexpr std::uint32_t kAxisReadLimit = 65536;
// Counts of reads; between them the stick is centred.
constexpr std::uint32_t kStickLowCount = 48;
constexpr std::uint32_t kStickHighCount = 96;
// The stick is read on every 26th empty poll.
constexpr std::uint8_t kJoystickPollInterval = 25;
constexpr std::uint8_t kDirectionUp = 1;
constexpr std::uint8_t kDirectionDown = 2;
constexpr std::uint8_t kDirectionRight = 4;
constexpr std::uint8_t kDirectionLeft = 8;
constexpr std::uint8_t kButtonKey = 32;  // Space
constexpr std::uint8_t kClickKey = 13;   // Enter

// Direction bits to the scan code of the cursor key the stick stands for; 0 for none.
constexpr std::array<std::uint8_t, 16> JoystickKeyTable = {0,  72, 80, 0, 77, 73, 81, 0,
                                                           75, 71, 79, 0, 0,  0,  0,  0};

// A started axis read until `bit` reads 0, at most kAxisReadLimit times, with interrupts
// disabled: the reads made (the one that found it clear included) and whether one did. Nothing
// runs between such reads, so on the machine's own game port they are counted out in one step,
// at the machine time and with the port's state that the reads one by one give.
platform::GamePort::LoopReads ReadAxisUntilClear(Program& p, std::uint8_t bit) {
  platform::Machine& machine = p.machine;
  if (!machine.clock.InterruptsEnabled() && machine.ports.Decodes(kGamePort, &machine.game_port)) {
    const platform::GamePort::LoopReads made =
        machine.game_port.ReadUntilClear(bit, kAxisReadLimit);
    machine.ports.AccessesWithoutDelivery(made.reads);
    return made;
  }
  platform::GamePort::LoopReads made;
  while (made.reads < kAxisReadLimit && !made.cleared) {
    ++made.reads;
    made.cleared = (machine.ports.In(kGamePort) & bit) == 0;
  }
  return made;
}

// The reads of a started axis that find its bit set before the first that finds it clear; 0
// when it is clear at once or never clears within the limit.
std::uint16_t TimeAxis(Program& p, std::uint8_t bit) {
  const platform::GamePort::LoopReads made = ReadAxisUntilClear(p, bit);
  return made.cleared ? static_cast<std::uint16_t>(made.reads - 1) : 0;
}

bool GamePortInstalled(const Program& p) {
  return (p.machine.bios.EquipmentList() & kEquipmentGamePort) != 0;
}

// What a poll finds once the console had no key: a click, or the stick's event.
std::uint8_t PollDevices(Program& p) {
  if (PollPointingDevice(p) == kClickKey) return kClickKey;
  return PollJoystick(p);
}

// How many polls from now only probe the stick before one reads it (countdown and all).
std::uint64_t PollsBeforeStickRead(const Program& p) {
  if (!GamePortInstalled(p)) return std::numeric_limits<std::uint64_t>::max();
  return p.input.JoystickCountdown;
}

// How many polls of `cost` each, the first starting at `now`, have their delivery point (at
// `console_cost` into the poll) before `until`.
std::uint64_t PollsBefore(platform::Cycles now, platform::Cycles cost,
                          platform::Cycles console_cost, platform::Cycles until) {
  if (now + console_cost >= until) return 0;
  return (until - 1 - now - console_cost) / cost + 1;
}

}  // namespace

std::uint8_t PollKey(Program& p) {
  if (const auto byte = p.machine.console.DirectInput()) return *byte;
  return PollDevices(p);
}

std::uint8_t PollKeys(Program& p, std::uint32_t most, std::uint32_t* made) {
  platform::Machine& machine = p.machine;
  platform::Clock& clock = machine.clock;
  platform::Console& console = machine.console;
  // A poll's cost is the console's and the devices'; the host's turn costs none.
  const platform::Cycles console_cost = console.poll_cost();
  platform::Cycles probe_only_cost = 0;
  // The cost of a poll that only probed the stick; not of one that also moved the pointer.
  const auto poll_devices = [&] {
    const bool probe_only = PollsBeforeStickRead(p) != 0 && !machine.pointing.Peek();
    const platform::Cycles start = clock.Now();
    const std::uint8_t byte = PollDevices(p);
    if (probe_only) probe_only_cost = console_cost + (clock.Now() - start);
    return byte;
  };
  ++*made;
  if (const auto byte = console.DirectInput()) return *byte;
  std::uint8_t byte = poll_devices();
  platform::HostHooks* host = machine.host();
  // (Polls that take no time could not be counted out by the time they take.)
  if (byte != kNoKey || *made >= most || host == nullptr || clock.InInterrupt() ||
      console_cost == 0) {
    return byte;
  }
  // No tick may fall due at the delivery point of a poll made without the host: the tick
  // handler is the machine's own input, and the host hears and shows what it does.
  const platform::Cycles next_tick = (clock.TicksDelivered() + 1) * platform::kTickCycles;
  const platform::Cycles until = std::min(host->QuietUntil(machine), next_tick);
  while (*made < most) {
    const platform::Cycles now = clock.Now();
    const std::uint64_t probe_polls = PollsBeforeStickRead(p);
    if (probe_only_cost != 0 && probe_polls > 0) {
      // The polls up to the next read of the stick repeat the last one that only probed it.
      const std::uint64_t polls =
          std::min({probe_polls, std::uint64_t{most - *made},
                    PollsBefore(now, probe_only_cost, console_cost, until)});
      if (polls == 0) break;
      clock.Advance(polls * probe_only_cost);
      console.CountEmptyPolls(polls);
      if (GamePortInstalled(p)) {
        p.input.JoystickCountdown = static_cast<std::uint8_t>(p.input.JoystickCountdown - polls);
      }
      *made += static_cast<std::uint32_t>(polls);
      continue;
    }
    // A poll that reads the stick (or the first since it was read) is made in full.
    if (now + console_cost >= until) break;
    const bool reads_stick = probe_only_cost != 0 && probe_polls == 0 && !machine.pointing.Peek();
    ++*made;
    if (const auto key = console.DirectInputUnattended()) return *key;
    byte = poll_devices();
    if (byte != kNoKey) return byte;
    if (reads_stick) {
      // The stick read and found at rest. Nothing before `until` can change what the polls
      // find (the host, a tick, the pointer), and a reading leaves the port, the probe's finding
      // and the countdown as every reading of the resting stick does: each period from here,
      // the probes and then a reading, repeats the one that ends here, in its time and in all
      // it moves. The periods whose every poll has its delivery point before `until` are
      // counted out in one step.
      const platform::Cycles read_cost = clock.Now() - now;
      const std::uint64_t period_polls = PollsBeforeStickRead(p) + 1;
      const platform::Cycles period = (period_polls - 1) * probe_only_cost + read_cost;
      // The last period's reading has its delivery point console_cost into it.
      const platform::Cycles start = clock.Now();
      const platform::Cycles reach = until + read_cost - console_cost;
      const std::uint64_t periods =
          reach > start
              ? std::min<std::uint64_t>((reach - 1 - start) / period, (most - *made) / period_polls)
              : 0;
      clock.Advance(periods * period);
      console.CountEmptyPolls(periods * period_polls);
      *made += static_cast<std::uint32_t>(periods * period_polls);
    }
  }
  return kNoKey;
}

std::uint8_t WaitKey(Program& p, std::optional<std::uint32_t> resume_point) {
  p.keys.KeyWait = true;
  for (;;) {
    if (resume_point && p.machine.host() != nullptr) p.machine.host()->AtResumePoint(*resume_point);
    std::uint32_t made = 0;
    const std::uint8_t byte = PollKeys(p, std::numeric_limits<std::uint32_t>::max(), &made);
    if (byte != kNoKey) {
      p.keys.KeyWait = false;
      return byte;
    }
  }
}

std::uint8_t PollPointingDevice(Program& p) {
  platform::PointingDevice& device = p.machine.pointing;
  const std::optional<platform::PointingEvent> next = device.Peek();
  if (!next) return kNoKey;
  // A replay puts the pointer on its recorded cells, and a hidden pointer is to come back where it
  // went away: a move waits until the pointer is the player's again, a click only confirms.
  const bool movable = p.input.PointerVisible == 1 && p.replay.ReplayRunning == 0;
  if (!next->click && !movable) return kNoKey;
  device.Take();
  if (movable) MovePointerTo(p, next->row, next->column);
  return next->click ? kClickKey : kNoKey;
}

void FlushKeyboard(Program& p) {
  p.machine.console.Flush();
}

std::uint8_t PollJoystick(Program& p) {
  if (!GamePortInstalled(p)) return kNoKey;
  ProbeJoystick(p);
  if (p.input.JoystickCountdown != 0) {
    --p.input.JoystickCountdown;
    return kNoKey;
  }
  p.input.JoystickCountdown = kJoystickPollInterval;
  const std::uint8_t b = ReadJoystick(p);
  if (b == 0) return kNoKey;
  if ((b & kButtonBits) != 0) return kButtonKey;
  // The stick's directions arrive without the 0 of an extended key, so mark the next byte as one.
  p.keys.PreviousKey = 0;
  return JoystickKeyTable[b & 0x0F];
}

void ProbeJoystick(Program& p) {
  platform::Clock& clock = p.machine.clock;
  // The timing counts port reads; a timer tick in between would stretch the count.
  clock.DisableInterrupts();
  p.machine.ports.Out(kGamePort, 0);
  const platform::GamePort::LoopReads made = ReadAxisUntilClear(p, kAxisXBit);
  p.input.JoystickAbsent = (!made.cleared || made.reads == 1) ? 1 : 0;
  clock.EnableInterrupts();
}

std::uint8_t ReadJoystick(Program& p) {
  if (p.input.JoystickAbsent == 1) return 0;
  platform::Clock& clock = p.machine.clock;
  clock.DisableInterrupts();
  p.machine.ports.Out(kGamePort, 0);
  const std::uint16_t x = TimeAxis(p, kAxisXBit);
  p.machine.ports.Out(kGamePort, 0);
  const std::uint16_t y = TimeAxis(p, kAxisYBit);
  // The buttons read 0 while pressed.
  auto b = static_cast<std::uint8_t>(~p.machine.ports.In(kGamePort) & kButtonBits);
  if (x <= kStickLowCount) b |= kDirectionLeft;
  if (x >= kStickHighCount) b |= kDirectionRight;
  if (y <= kStickLowCount) b |= kDirectionUp;
  if (y >= kStickHighCount) b |= kDirectionDown;
  clock.EnableInterrupts();
  return b;
}

std::uint8_t ReadSlotDigit(Program& p, KeyState::Prompt prompt) {
  p.keys.PromptWait = prompt;
  for (;;) {
    const std::uint8_t byte = WaitKey(p);
    if (byte == 27 || (byte >= '0' && byte <= '9')) {
      p.keys.PromptWait = KeyState::Prompt::kNone;
      return byte;
    }
  }
}

}  // namespace pp
