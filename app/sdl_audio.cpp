#include "app/sdl_audio.h"
#include "words/translate.h"

#include <dlfcn.h>

#include <algorithm>

namespace pp::app {
namespace {

constexpr std::size_t SamplesOf(int ms) {
  return static_cast<std::size_t>(host::kSampleRateHz) * static_cast<std::size_t>(ms) / 1000;
}
// Handing the device less than this at a time only costs locking.
constexpr std::size_t kBatchSamples = SamplesOf(10);

// ALSA's own complaints, which say at length what the one line below says.
void Silent(const char*, int, const char*, int, const char*, ...) {}

// Where SDL chose ALSA it has loaded the library; its error lines on stderr are turned off.
// Nothing is loaded here that SDL did not load.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&Silent);
  }
  // Only this reference goes; SDL's keeps the library.
  dlclose(alsa);
}

}  // namespace

SdlAudio::SdlAudio(int volume_percent, bool mute, std::ostream& log) : mute_(mute) {
  SetVolume(volume_percent);
  QuietAlsa();
  SDL_AudioSpec want{};
  want.freq = host::kSampleRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kDeviceSamples;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    log << "panelplay: " << Tr("no sound ({1}); playing on without it", {SDL_GetError()}) << "\n";
  }
}

SdlAudio::~SdlAudio() {
  // The thread must be let out of the lock before the close waits for it.
  Wake();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudio::StartQueue() {
  const std::vector<std::int16_t> lead(SamplesOf(kTargetMs), 0);
  Queue(lead);
}

void SdlAudio::Rest() {
  if (resting_ || device_ == 0) return;
  SDL_LockAudioDevice(device_);
  resting_ = true;
}

void SdlAudio::Wake() {
  if (!resting_) return;
  resting_ = false;
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
}

void SdlAudio::Feed(std::span<const platform::SpeakerEvent> events, platform::Cycles now) {
  if (!stream_) {
    stream_ = std::make_unique<host::SpeakerStream>(now);
    if (device_ != 0) {
      StartQueue();
      SDL_PauseAudioDevice(device_, 0);
    }
  }
  if (resting_ && !events.empty()) {
    // The queue ran out in silence, so the tone starts on a fresh one with no click.
    Wake();
    rendered_.clear();
    StartQueue();
  }
  stream_->Feed(events, now, &rendered_);
  if (rendered_.size() >= kBatchSamples) Flush();
}

void SdlAudio::Flush() {
  if (device_ == 0 || resting_) {
    // Silence while resting: the device has nothing to play and is not asked to.
    rendered_.clear();
    return;
  }
  const std::size_t queued = QueuedSamples();
  if (silent()) {
    // The device plays out what it was given (its silence follows without a click), then rests.
    rendered_.clear();
    if (queued == 0) Rest();
    return;
  }
  if (queued > SamplesOf(kHighWaterMs)) {
    // The machine ran ahead of the device (or the device stalled): start again from a short
    // queue rather than letting the sound lag behind the picture.
    SDL_ClearQueuedAudio(device_);
  } else if (queued + rendered_.size() < SamplesOf(kLowWaterMs)) {
    // The machine fell behind for a moment; a run of silence beats the device's underrun.
    const std::vector<std::int16_t> gap(SamplesOf(kTargetMs) - queued - rendered_.size(), 0);
    Queue(gap);
  }
  Queue(rendered_);
  rendered_.clear();
}

void SdlAudio::Queue(std::span<const std::int16_t> samples) {
  if (samples.empty()) return;
  const int gain = mute_ ? 0 : volume_;
  scaled_.resize(samples.size());
  std::transform(samples.begin(), samples.end(), scaled_.begin(),
                 [gain](std::int16_t s) { return static_cast<std::int16_t>(s * gain / 100); });
  SDL_QueueAudio(device_, scaled_.data(),
                 static_cast<Uint32>(scaled_.size() * sizeof(std::int16_t)));
}

std::size_t SdlAudio::QueuedSamples() const {
  return SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
}

}  // namespace pp::app
