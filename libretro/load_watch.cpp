#include "libretro/load_watch.h"

namespace pp::libretro {

void LoadWatch::Before(std::span<const InputEvent> inputs, const Program* program,
                       session::Wait wait) {
  if (program == nullptr || slot_) return;
  // At a command, the load's c and its digit may come in one frame.
  bool prompt = wait == session::Wait::kLoadSlot;
  for (const InputEvent& in : inputs) {
    if (in.kind != InputKind::kByte) continue;
    if (!prompt) {
      prompt = wait == session::Wait::kCommand && (in.a == 'c' || in.a == 'C');
      continue;
    }
    // The prompt takes the first digit or Esc; anything else it passes over.
    if (in.a == 27) return;
    if (in.a >= '0' && in.a <= '9') {
      slot_ = in.a - '0';
      errors_ = program->disk.ErrorsShown;
      return;
    }
  }
}

std::optional<LoadReport> LoadWatch::After(const Program* program, session::Wait wait) {
  if (!slot_) return std::nullopt;
  if (program == nullptr) {
    slot_.reset();
    return std::nullopt;
  }
  const int slot = *slot_;
  if (program->disk.ErrorsShown != errors_) {
    slot_.reset();
    return LoadReport{slot, true};
  }
  // The slot's file was read whole and sensible: the game shows its "loaded" text and waits.
  if (wait != session::Wait::kLoadSlot && wait != session::Wait::kBusy) {
    slot_.reset();
    return LoadReport{slot, false};
  }
  return std::nullopt;
}

}  // namespace pp::libretro
