#pragma once
// The DOS console: the type-ahead buffer, direct input without waiting, the flush, and output.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace pp::platform {

class Machine;
class HostHooks;

class Console {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  Console(Machine& machine, Cycles poll_cost);

  // DOS function 06h with DL = FFh. A delivery point: costs poll_cost of machine time, lets the
  // host run (HostHooks::OnConsolePoll), then takes the next byte if one waits.
  std::optional<std::uint8_t> DirectInput();
  // The same poll without the host's turn, for a poll the host said it has nothing to do at
  // (HostHooks::QuietUntil).
  std::optional<std::uint8_t> DirectInputUnattended();
  // Counts `polls` that found nothing and were made in one step; their machine time is the
  // caller's to charge.
  void CountEmptyPolls(std::uint64_t polls) { polls_ += polls; }
  // The machine time a poll costs outside an interrupt.
  Cycles poll_cost() const { return poll_cost_; }
  // DOS function 0Ch: throws away every waiting byte.
  void Flush();

  // The keyboard side. An extended key is the byte 0 followed by its scan code.
  void PushByte(std::uint8_t byte);
  void PushExtended(std::uint8_t scan_code);
  bool Empty() const { return buffer_.empty(); }
  std::size_t Waiting() const { return buffer_.size(); }

  // DOS function 02h and 09h ('$'-terminated). Output goes to standard output unless captured.
  void OutputChar(std::uint8_t byte);
  void OutputString(std::string_view dollar_terminated);
  // For tests: keep output in a string instead of writing it.
  void CaptureOutput(bool capture) { capture_ = capture; }
  const std::string& CapturedOutput() const { return captured_; }

  std::uint64_t Polls() const { return polls_; }
  std::uint64_t Flushes() const { return flushes_; }

 private:
  // The cost and delivery point of a DOS console call (a poll's too).
  void DosCall();
  // The next waiting byte, taken.
  std::optional<std::uint8_t> Take();
  void Emit(std::string_view bytes);

  Machine& machine_;
  Cycles poll_cost_;
  std::deque<std::uint8_t> buffer_;
  bool capture_ = false;
  std::string captured_;
  std::uint64_t polls_ = 0;
  std::uint64_t flushes_ = 0;
  bool in_host_ = false;
};

}  // namespace pp::platform
