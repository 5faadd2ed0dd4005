#include "platform/console.h"

#include <cstdio>

#include "platform/host_hooks.h"
#include "platform/machine.h"

namespace pp::platform {

Console::Console(Machine& machine, Cycles poll_cost) : machine_(machine), poll_cost_(poll_cost) {}

std::optional<std::uint8_t> Console::DirectInput() {
  ++polls_;
  DosCall();
  // A host that polls the console from inside its own hook must not be called again.
  HostHooks* host = machine_.host();
  if (host != nullptr && !in_host_) {
    in_host_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{in_host_};
    host->OnConsolePoll(machine_);
  }
  return Take();
}

std::optional<std::uint8_t> Console::DirectInputUnattended() {
  ++polls_;
  DosCall();
  return Take();
}

std::optional<std::uint8_t> Console::Take() {
  if (buffer_.empty()) return std::nullopt;
  const std::uint8_t byte = buffer_.front();
  buffer_.pop_front();
  return byte;
}

void Console::Flush() {
  DosCall();
  buffer_.clear();
  ++flushes_;
}

void Console::PushByte(std::uint8_t byte) {
  buffer_.push_back(byte);
}

void Console::PushExtended(std::uint8_t scan_code) {
  buffer_.push_back(0);
  buffer_.push_back(scan_code);
}

void Console::OutputChar(std::uint8_t byte) {
  DosCall();
  Emit(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

void Console::OutputString(std::string_view dollar_terminated) {
  DosCall();
  // DOS prints up to the '$' and never the '$' itself.
  Emit(dollar_terminated.substr(0, dollar_terminated.find('$')));
}

void Console::DosCall() {
  Clock& clock = machine_.clock;
  if (clock.InInterrupt()) return;
  clock.Advance(poll_cost_);
  clock.DeliveryPoint();
}

void Console::Emit(std::string_view bytes) {
  if (capture_) {
    captured_.append(bytes);
    return;
  }
  // Unbuffered, so that the message is out before the program ends.
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pp::platform
