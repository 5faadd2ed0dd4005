#include "libretro/core_game.h"

#include <utility>

#include "host/run_to_exit.h"
#include "platform/program_exit.h"
#include "program/program.h"

namespace pp::libretro {
namespace {

// What unwinds the engine's stack when the game is closed mid-frame.
constexpr int kClosedStatus = -1;

platform::Cycles FrameEnd(std::uint32_t frame) {
  return std::uint64_t{frame} * platform::kPitHz / kFramesPerSecond;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

}  // namespace

CoreGame::CoreGame(const GameStart& start, std::unique_ptr<platform::Folder> save)
    : machine_(std::make_unique<platform::Machine>(start.machine)) {
  machine_->SetHost(&driver_);
  if (save) machine_->files.SetSaveFolder(std::move(save));
  engine_ = std::thread([this, start] { EngineMain(start); });
}

CoreGame::~CoreGame() {
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    engine_turn_ = true;
  }
  turn_changed_.notify_all();
  engine_.join();
}

void CoreGame::EngineMain(GameStart start) {
  {
    std::unique_lock lock(mutex_);
    turn_changed_.wait(lock, [this] { return engine_turn_; });
  }
  int status = kClosedStatus;
  if (!stopping_) {
    Program program(*machine_);
    status = host::RunToExit([&]() -> int { RunProgram(program, start.words, start.program); });
  }
  std::unique_lock lock(mutex_);
  ended_ = true;
  status_ = status;
  engine_turn_ = false;
  turn_changed_.notify_all();
}

bool CoreGame::RunFrame(std::span<const InputEvent> inputs, bool output) {
  if (ended_) return false;
  inputs_.assign(inputs.begin(), inputs.end());
  inputs_due_ = !inputs_.empty();
  output_ = output;
  made_.clear();
  frame_end_ = FrameEnd(frames_ + 1);
  {
    std::unique_lock lock(mutex_);
    engine_turn_ = true;
    turn_changed_.notify_all();
    turn_changed_.wait(lock, [this] { return !engine_turn_; });
  }
  ++frames_;
  frame_changed_ = false;
  if (output && machine_->video != nullptr && (video_changed_ || !scanned_)) {
    host::ScanOut(*machine_->video, frame_);
    area_ = host::GameArea(machine_->video->scan_mode(), frame_.width, frame_.height);
    video_changed_ = false;
    scanned_ = true;
    frame_changed_ = true;
    screen_digest_valid_ = false;
  } else if (!output) {
    // The next frame shown is scanned out whatever happened meanwhile.
    scanned_ = false;
  }
  samples_.swap(made_);
  return !ended_;
}

void CoreGame::YieldToFront() {
  std::unique_lock lock(mutex_);
  engine_turn_ = false;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return engine_turn_; });
  if (stopping_) throw platform::ProgramExit{kClosedStatus};
}

void CoreGame::KeepTime(platform::Cycles now) {
  while (now >= frame_end_) YieldToFront();
}

platform::Cycles CoreGame::QuietUntil(const platform::Machine&) {
  // Inputs are handed over at the frame's first poll; after that nothing comes before its end.
  return inputs_due_ ? 0 : frame_end_;
}

void CoreGame::PumpInput(platform::Machine& machine) {
  if (!inputs_due_) return;
  inputs_due_ = false;
  for (const InputEvent& in : inputs_) {
    switch (in.kind) {
      case InputKind::kByte:
        machine.console.PushByte(in.a);
        break;
      case InputKind::kExtended:
        machine.console.PushExtended(in.a);
        break;
      case InputKind::kStick:
        machine.game_port.SetStick(in.b / 32767.0, in.c / 32767.0);
        break;
      case InputKind::kButton:
        machine.game_port.SetButton(in.a, in.b != 0);
        break;
      case InputKind::kMove:
        machine.pointing.MoveTo(in.b, in.c);
        break;
      case InputKind::kClick:
        machine.pointing.Click(in.b, in.c);
        break;
    }
  }
}

void CoreGame::QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) {
  // The stream is fed in a replay too, so that it is in step when the sound is heard again.
  stream_.Feed(events, now, &made_);
  if (!output_) made_.clear();
}

std::uint64_t CoreGame::Digest() {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  hash = Mix(hash, machine_->clock.Now());
  hash = Mix(hash, machine_->console.Polls());
  hash = Mix(hash, machine_->console.Waiting());
  if (machine_->video == nullptr) return hash;
  // The screen's digest is worked out once for each change of it (rewind asks every frame).
  if (!scanned_ || video_changed_) {
    host::ScanOut(*machine_->video, frame_);
    area_ = host::GameArea(machine_->video->scan_mode(), frame_.width, frame_.height);
    scanned_ = true;
    video_changed_ = false;
    screen_digest_valid_ = false;
  }
  if (!screen_digest_valid_) {
    std::uint64_t screen = static_cast<std::uint64_t>(frame_.width) << 32 | frame_.height;
    for (std::uint32_t px : frame_.rgb) screen = (screen ^ px) * 0x100000001B3ULL;
    screen_digest_ = screen;
    screen_digest_valid_ = true;
  }
  return Mix(hash, screen_digest_);
}

}  // namespace pp::libretro
