#pragma once
// The speaker through an SDL audio device: the host's band-limited synthesis rendered up to the
// machine's time and queued a little ahead of the device, so the sound follows the game within
// a few tens of milliseconds and never runs dry while the machine is busy for a moment.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <vector>

#include "host/speaker_stream.h"
#include "platform/clock.h"
#include "platform/pit.h"

namespace pp::app {

class SdlAudio {
 public:
  // While the tune plays at a prompt, the machine synthesises kLeadMs ahead of the wall clock
  // (host::WallPacer's lead while something sounds) and the device takes kDeviceSamples at a time,
  // so the main thread and SDL's audio thread each wake about 23 times a second. A key's effect
  // on the sound is heard at most kLeadMs + kTargetMs (95 ms) after it.
  static constexpr std::chrono::milliseconds kLead{45};
  // The device's own buffer: 2048 samples, 42.7 ms.
  static constexpr int kDeviceSamples = 2048;
  // The queue starts kTargetMs deep, more than the device takes at once, so the machine's own
  // pace keeps it from running dry; below kLowWaterMs it is topped up with silence.
  static constexpr int kLowWaterMs = 5;
  static constexpr int kTargetMs = 50;
  // A key's handling can put the machine tens of milliseconds ahead before it next waits; the
  // queue then drains while it waits. Only a queue this deep is cut (a click) to catch up.
  static constexpr int kHighWaterMs = 250;

  // Opens the default device; without one the game goes on silent (a message says so).
  SdlAudio(int volume_percent, bool mute, std::ostream& log);
  bool open() const { return device_ != 0; }
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Feed(std::span<const platform::SpeakerEvent> events, platform::Cycles now);
  // Hands what was rendered to the device; called before the host blocks. Once the speaker is
  // silent and the device has played what it was given, the device rests: its thread sleeps
  // until the next tone, which starts on a fresh queue of kTargetMs as the first did.
  void Flush();
  // The speaker is silent and its last tone has died away (or nothing has sounded yet).
  bool silent() const { return !stream_ || stream_->idle(); }

  void SetVolume(int percent);
  int volume() const { return volume_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool muted() const { return mute_; }

 private:
  void Queue(std::span<const std::int16_t> samples);
  std::size_t QueuedSamples() const;
  // The queue starts kTargetMs deep, so the device never runs dry at the start of a sound.
  void StartQueue();
  void Rest();
  void Wake();

  SDL_AudioDeviceID device_ = 0;
  // Made at the first poll: the machine's start-up before it was never heard.
  std::unique_ptr<host::SpeakerStream> stream_;
  std::vector<std::int16_t> rendered_;
  std::vector<std::int16_t> scaled_;
  int volume_ = 70;
  bool mute_ = false;
  // The device's callback is locked out: SDL's audio thread sleeps on the lock, where a paused
  // device would still wake it every period to play silence.
  bool resting_ = false;
};

}  // namespace pp::app
