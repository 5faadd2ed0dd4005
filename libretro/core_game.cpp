#include "libretro/core_game.h"

#include <optional>
#include <utility>

#include "host/run_to_exit.h"
#include "libretro/stack_switch.h"
#include "platform/program_exit.h"
#include "program/program.h"

namespace pp::libretro {
namespace {

// What unwinds the engine's stack when the game is closed mid-frame.
constexpr int kClosedStatus = -1;
// The engine's stack: what a DOS program's main thread gets, with room for the sanitizers.
constexpr std::size_t kEngineStackBytes = std::size_t{8} << 20;
// A moment is kept at most every half second of play, and the last 24 are kept (about 1 MB
// each): going back ten seconds or more, while the player reaches a command now and then,
// costs putting one back and playing at most half a second again.
constexpr std::uint32_t kFramesBetweenMoments = kFramesPerSecond / 2;
constexpr std::size_t kMomentsKept = 24;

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
    : machine_(std::make_unique<platform::Machine>(start.machine)),
      start_(start),
      stack_(new char[kEngineStackBytes]) {
  machine_->SetHost(&driver_);
  if (save) machine_->files.SetSaveFolder(std::move(save));
  getcontext(&engine_context_);
  engine_context_.uc_stack.ss_sp = stack_.get();
  engine_context_.uc_stack.ss_size = kEngineStackBytes;
  engine_context_.uc_link = &front_context_;
  // makecontext passes ints: the object's address in two halves.
  const auto self = reinterpret_cast<std::uintptr_t>(this);
  makecontext(&engine_context_, reinterpret_cast<void (*)()>(&CoreGame::EngineEntry), 2,
              static_cast<unsigned>(self >> 32), static_cast<unsigned>(self & 0xFFFFFFFF));
}

CoreGame::~CoreGame() {
  // A game stopped mid-frame unwinds its stack: every object on it is destroyed.
  if (started_ && !ended_) {
    stopping_ = true;
    SwitchToEngine();
  }
}

void CoreGame::EngineEntry(unsigned high, unsigned low) {
  auto* game = reinterpret_cast<CoreGame*>(static_cast<std::uintptr_t>(high) << 32 | low);
  FinishSwitch(nullptr, &game->front_stack_bottom_, &game->front_stack_size_);
  game->EngineMain();
  // Back to the front through uc_link, never to come here again.
  StartSwitch(nullptr, game->front_stack_bottom_, game->front_stack_size_);
}

void CoreGame::EngineMain() {
  int status = kClosedStatus;
  {
    Program program(*machine_);
    program_ = &program;
    std::optional<session::Session> session;
    session.emplace(program);
    session_ = &*session;
    std::optional<std::uint32_t> resume;
    for (;;) {
      status = host::RunToExit([&]() -> int {
        if (resume) ResumeProgram(program, *resume);
        RunProgram(program, start_.words, start_.program);
      });
      if (going_back_ == nullptr) break;
      // The run was unwound to go back: a fresh session over the program put back, as over a
      // program started.
      const Moment& moment = *going_back_;
      going_back_ = nullptr;
      session_ = nullptr;
      session.reset();
      PutBack(moment, program);
      session.emplace(program);
      session_ = &*session;
      resume = moment.point;
    }
    session_ = nullptr;
    program_ = nullptr;
  }
  ended_ = true;
  status_ = status;
}

CoreGame::Moment::Moment(platform::Machine& machine_kept, const Program& program_kept)
    : machine(machine_kept), program(machine_kept) {
  program.AssignParts(program_kept);
}

void CoreGame::AtResumePoint(std::uint32_t point) {
  if (program_ == nullptr ||
      (!moments_.empty() && frames_ < moments_.back()->kept.frame + kFramesBetweenMoments)) {
    return;
  }
  // A save under way has its report still to come from the files it writes.
  if ((session_ != nullptr && session_->saving()) || !platform::MachineMoment::CanKeep(*machine_)) {
    return;
  }
  // The oldest moment's buffers serve the new one: a megabyte allocated afresh would cost its
  // pages' first touches every time.
  std::unique_ptr<Moment> kept;
  if (moments_.size() == kMomentsKept) {
    kept = std::move(moments_.front());
    moments_.pop_front();
    kept->machine.Keep(*machine_);
    kept->program.AssignParts(*program_);
  } else {
    kept = std::make_unique<Moment>(*machine_, *program_);
  }
  Moment& moment = *moments_.emplace_back(std::move(kept));
  moment.point = point;
  moment.kept = {frames_, history_};
  moment.frame_end = frame_end_;
  moment.inputs = inputs_;
  moment.inputs_due = inputs_due_;
  moment.stream = stream_;
}

void CoreGame::PutBack(const Moment& moment, Program& program) {
  moment.machine.PutBack(*machine_);
  program.AssignParts(moment.program);
  frames_ = moment.kept.frame;
  history_ = moment.kept.history;
  frame_end_ = moment.frame_end;
  inputs_ = moment.inputs;
  inputs_due_ = moment.inputs_due;
  stream_ = moment.stream;
  output_ = false;
  made_.clear();
}

std::vector<KeptMoment> CoreGame::Moments() const {
  std::vector<KeptMoment> kept;
  kept.reserve(moments_.size());
  for (const auto& moment : moments_) kept.push_back(moment->kept);
  return kept;
}

bool CoreGame::GoBackTo(std::size_t index) {
  if (ended_ || !started_ || index >= moments_.size()) return false;
  while (moments_.size() > index + 1) moments_.pop_back();
  going_back_ = moments_.back().get();
  SwitchToEngine();
  EndFrame(false);
  return !ended_ && frames_ == moments_.back()->kept.frame + 1;
}

void CoreGame::SetSaveFolder(std::unique_ptr<platform::Folder> folder) {
  if (session_ != nullptr) {
    session_->ReplaceSaveFolder(std::move(folder));
  } else {
    machine_->files.SetSaveFolder(std::move(folder));
  }
}

void CoreGame::SwitchToEngine() {
  started_ = true;
  StartSwitch(&front_fake_stack_, stack_.get(), kEngineStackBytes);
  swapcontext(&front_context_, &engine_context_);
  FinishSwitch(front_fake_stack_, nullptr, nullptr);
}

void CoreGame::YieldToFront() {
  StartSwitch(&engine_fake_stack_, front_stack_bottom_, front_stack_size_);
  swapcontext(&engine_context_, &front_context_);
  FinishSwitch(engine_fake_stack_, &front_stack_bottom_, &front_stack_size_);
  if (stopping_ || going_back_ != nullptr) throw platform::ProgramExit{kClosedStatus};
}

bool CoreGame::RunFrame(std::span<const InputEvent> inputs, bool output, std::uint64_t history) {
  if (ended_) return false;
  inputs_.assign(inputs.begin(), inputs.end());
  inputs_due_ = !inputs_.empty();
  output_ = output;
  history_ = history;
  made_.clear();
  frame_end_ = FrameEnd(frames_ + 1);
  SwitchToEngine();
  EndFrame(output);
  return !ended_;
}

void CoreGame::EndFrame(bool output) {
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
}

void CoreGame::KeepTime(platform::Cycles now) {
  // A stack being unwound runs on to its end without a turn of the front's.
  while (now >= frame_end_ && !stopping_ && going_back_ == nullptr) YieldToFront();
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
