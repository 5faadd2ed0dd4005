#pragma once
// Console input with the joystick folded in: key bytes one at a time, extended keys as 0 and
// their scan code, stick directions as cursor-key scan codes, buttons as Space.
#include <cstdint>
#include <optional>

#include "program/program.h"

namespace pp {

// What PollKey and PollJoystick give when there is nothing to report.
inline constexpr std::uint8_t kNoKey = 255;

// The next waiting key byte, or else a click of the pointing device, or else the joystick's event,
// or kNoKey; never waits.
std::uint8_t PollKey(Program& p);
// Polls as PollKey does until a poll finds something or `most` polls were made (at least one),
// and gives what it found or kNoKey; adds the polls made to *made. While the host has nothing to
// do (platform::HostHooks::QuietUntil), the polls that can only find nothing before the next
// timer tick are made in one step: machine time, the console's poll count and the stick's
// countdown move on exactly as those polls would have moved them.
std::uint8_t PollKeys(Program& p, std::uint32_t most, std::uint32_t* made);
// Waits for a key byte or joystick event; never returns kNoKey. With `resume_point`, the host
// hears of it before each poll (platform::HostHooks::AtResumePoint).
std::uint8_t WaitKey(Program& p, std::optional<std::uint32_t> resume_point = std::nullopt);
// Throws away every key waiting at the console.
void FlushKeyboard(Program& p);
// The pointing device's next event: the pointer goes to its cell while it is on screen and no
// replay runs (otherwise a move waits for that, and a click only confirms); a click gives 13
// (Enter). kNoKey when there is no click.
std::uint8_t PollPointingDevice(Program& p);
// kNoKey, 32 for a button, or a direction's scan code (with PreviousKey set to 0).
std::uint8_t PollJoystick(Program& p);
// Times the game port's first axis once and sets JoystickAbsent.
void ProbeJoystick(Program& p);
// Buttons in bits 6 and 7, directions in bits 0 (up), 1 (down), 2 (right) and 3 (left).
std::uint8_t ReadJoystick(Program& p);
// Waits for a digit key (48 to 57) or Esc (27) and returns it; meanwhile the prompt wait is
// `prompt` (a save's or a load's).
std::uint8_t ReadSlotDigit(Program& p, KeyState::Prompt prompt);

}  // namespace pp
