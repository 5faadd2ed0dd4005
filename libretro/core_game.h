#pragma once
// One game played a frame at a time: the engine runs on a stack of its own (a coroutine on the
// caller's thread), handed control for one frame of machine time per RunFrame and handing it
// back, so two runs of the same inputs from the start give the same frames and sound, and a
// frame the game only waits in costs two switches of stack, with no thread to wake.
//
// Where the game waits for a command, its whole state is in its machine and program, so the
// game keeps moments there now and then (machine, program, sound stream and the frame's inputs)
// and can go back to one: its stack is unwound and the program goes on from that wait.
#include <ucontext.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frame/entry.h"
#include "host/host.h"
#include "host/scan_out.h"
#include "host/speaker_stream.h"
#include "platform/folder.h"
#include "platform/machine.h"
#include "platform/machine_moment.h"
#include "session/session.h"

namespace pp::libretro {

// The frames a second of machine time the core runs at.
inline constexpr std::uint32_t kFramesPerSecond = 60;
inline constexpr std::uint32_t kSampleRate = 48000;

// One input handed to the machine at the first poll of its frame.
enum class InputKind : std::uint8_t { kByte, kExtended, kStick, kButton, kMove, kClick };
struct InputEvent {
  InputKind kind = InputKind::kByte;
  std::uint8_t a = 0;  // the byte, the scan code, the button
  std::int16_t b = 0;  // stick x (-32767..32767), row, button pressed
  std::int16_t c = 0;  // stick y, column
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// A moment kept: the frame it was kept in, and the front's digest of every input given up to
// the end of that frame (RunFrame's `history`).
struct KeptMoment {
  std::uint32_t frame = 0;
  std::uint64_t history = 0;
};

struct GameStart {
  platform::MachineConfig machine;
  std::vector<std::string> words;
  ProgramSettings program;
};

class CoreGame final : private host::Host {
 public:
  // With `save` set, the game keeps its saves there rather than in the start's save folder (a
  // replay writes nothing a player could lose).
  explicit CoreGame(const GameStart& start, std::unique_ptr<platform::Folder> save = nullptr);
  ~CoreGame() override;
  CoreGame(const CoreGame&) = delete;
  CoreGame& operator=(const CoreGame&) = delete;

  // Runs one frame of machine time with these inputs. With `output` false the picture is not
  // scanned out and the sound made is dropped (a replay). `history` is the front's digest of
  // every input up to this frame's; a moment kept in the frame carries it. False once the
  // program has ended.
  bool RunFrame(std::span<const InputEvent> inputs, bool output, std::uint64_t history = 0);
  // The moments kept, oldest first.
  std::vector<KeptMoment> Moments() const;
  // Puts the game back where moments()[index] was kept, forgets the moments after it, and runs
  // it to the end of that moment's frame (without output): frames() is then its frame + 1.
  // False when there is no such moment or the game did not get there.
  bool GoBackTo(std::size_t index);
  bool ended() const { return ended_; }
  int status() const { return status_; }
  std::uint32_t frames() const { return frames_; }

  // The last frame scanned out, and whether RunFrame changed it.
  const host::Frame& frame() const { return frame_; }
  host::Area area() const { return area_; }
  bool frame_changed() const { return frame_changed_; }
  // The speaker's 48 kHz mono samples of the last frame.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // A digest of what the game's state shows of itself (machine time, polls, the screen), to
  // tell whether a replay came out where the recording was.
  std::uint64_t Digest();
  platform::Machine& machine() { return *machine_; }
  // The session around the running program, and the program: null before the first frame and
  // after the end.
  session::Session* session() { return session_; }
  const Program* program() const { return program_; }
  // The game's saves go to `folder` from now on, its save reports with them.
  void SetSaveFolder(std::unique_ptr<platform::Folder> folder);

 private:
  static void EngineEntry(unsigned high, unsigned low);
  void EngineMain();
  // After the engine's turn for a frame: the picture scanned out and the sound taken.
  void EndFrame(bool output);
  // The engine's side: hands control back until the next frame.
  void YieldToFront();
  // The front's side: runs the engine until it yields or ends.
  void SwitchToEngine();

  void PumpInput(platform::Machine& machine) override;
  void QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) override;
  void PresentFrame(const platform::VideoAdapter&) override { video_changed_ = true; }
  void AtResumePoint(std::uint32_t point) override;
  void KeepTime(platform::Cycles now) override;
  platform::Cycles QuietUntil(const platform::Machine&) override;
  bool TakesWords() const override { return false; }
  bool TakesPointerPlace() const override { return false; }

  struct Moment {
    Moment(platform::Machine& machine, const Program& program);
    platform::MachineMoment machine;
    Program program;
    std::uint32_t point = 0;
    KeptMoment kept;
    platform::Cycles frame_end = 0;
    std::vector<InputEvent> inputs;
    bool inputs_due = false;
    host::SpeakerStream stream{0};
  };
  // Where the engine's stack takes the moment back.
  void PutBack(const Moment& moment, Program& program);

  std::unique_ptr<platform::Machine> machine_;
  host::HostDriver driver_{*this};
  host::SpeakerStream stream_{0};

  GameStart start_;
  std::unique_ptr<char[]> stack_;
  ucontext_t front_context_{};
  ucontext_t engine_context_{};
  bool started_ = false;
  bool stopping_ = false;
  // The sanitizer's view of the two stacks (libretro/stack_switch.h).
  void* front_fake_stack_ = nullptr;
  void* engine_fake_stack_ = nullptr;
  const void* front_stack_bottom_ = nullptr;
  std::size_t front_stack_size_ = 0;
  bool ended_ = false;
  int status_ = 0;
  session::Session* session_ = nullptr;  // on the engine's stack
  Program* program_ = nullptr;           // likewise
  std::deque<std::unique_ptr<Moment>> moments_;
  // The moment the engine is to go back to at its next turn.
  const Moment* going_back_ = nullptr;
  std::uint64_t history_ = 0;

  std::uint32_t frames_ = 0;
  platform::Cycles frame_end_ = 0;
  std::vector<InputEvent> inputs_;
  bool inputs_due_ = false;
  bool output_ = true;
  bool video_changed_ = false;
  bool scanned_ = false;
  std::uint64_t screen_digest_ = 0;
  bool screen_digest_valid_ = false;
  bool frame_changed_ = false;
  host::Frame frame_;
  host::Area area_;
  std::vector<std::int16_t> samples_;
  std::vector<std::int16_t> made_;
};

}  // namespace pp::libretro
