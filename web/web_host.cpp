#include "web/web_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "web/browser.h"

namespace pp::web {
void FrameToRgba(const host::Frame& frame, std::vector<std::uint8_t>* rgba) {
  rgba->resize(frame.rgb.size() * 4);
  for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
    const std::uint32_t rgb = frame.rgb[i];
    (*rgba)[i * 4 + 0] = static_cast<std::uint8_t>(rgb >> 16);
    (*rgba)[i * 4 + 1] = static_cast<std::uint8_t>(rgb >> 8);
    (*rgba)[i * 4 + 2] = static_cast<std::uint8_t>(rgb);
    (*rgba)[i * 4 + 3] = 0xFF;
  }
}

WebHost::WebHost(std::filesystem::path save_dir) : save_dir_(std::move(save_dir)) {}

void WebHost::PumpInput(platform::Machine& machine) {
  machine_now_ = machine.clock.Now();
  if (pad_changed_) {
    pad_changed_ = false;
    pacer_.Answer(machine_now_);
    machine.game_port.SetStick(pad_x_, pad_y_);
    machine.game_port.SetButton(0, pad_buttons_[0]);
    machine.game_port.SetButton(1, pad_buttons_[1]);
  }
  for (const platform::PointingEvent& event : pointing_) {
    if (event.click) {
      machine.pointing.Click(event.row, event.column);
    } else {
      machine.pointing.MoveTo(event.row, event.column);
    }
  }
  pointing_.clear();
  RunSession();
  TellGameWait();
  const int repeats = typematic_.RepeatsDue(machine_now_);
  // One key at a time, into an empty buffer, so the flush at the start of a command never eats
  // a key typed ahead, and a held key's repeats don't pile up behind a slow drawing.
  if (!machine.console.Empty()) return;
  host::DosKey key;
  if (!pending_.empty()) {
    key = pending_.front();
    pending_.pop_front();
  } else if (repeats > 0 && held_) {
    key = *held_;
  } else {
    return;
  }
  WatchSlotKey(key);
  if (key.extended()) {
    machine.console.PushExtended(key.scan_code);
  } else {
    machine.console.PushByte(key.code);
  }
  pacer_.Answer(machine_now_);
}

void WebHost::Press(const host::DosKey& key) {
  // A digit given at the game's save prompt goes through the session, which then reports the
  // save as it does a menu's.
  if (session_ != nullptr && pending_.empty() && session_->wait() == session::Wait::kSaveSlot &&
      !key.extended() && key.code >= '0' && key.code <= '9' &&
      session_->Do(session::Action::kSlotDigit, key.code - '0')) {
    return;
  }
  pending_.push_back(key);
  held_ = key;
  typematic_.Press(machine_now_);
}

bool WebHost::KeyDown(const host::KeyEvent& event) {
  const std::optional<host::DosKey> key = host::MapKey(event);
  if (!key) return false;
  Press(*key);
  return true;
}

bool WebHost::TextDown(char32_t character) {
  const std::optional<host::DosKey> key = host::MapText(character);
  if (!key) return false;
  Press(*key);
  return true;
}

void WebHost::KeyUp() {
  held_.reset();
  typematic_.Release();
}

void WebHost::SetGamepad(bool connected, double x, double y, bool button0, bool button1) {
  // An unplugged gamepad leaves the stick centred and the buttons up, so the pointer stops.
  if (!connected) {
    x = 0;
    y = 0;
    button0 = false;
    button1 = false;
  }
  x = std::clamp(x, -1.0, 1.0);
  y = std::clamp(y, -1.0, 1.0);
  pad_connected_ = connected;
  pad_changed_ = pad_changed_ || x != pad_x_ || y != pad_y_ || button0 != pad_buttons_[0] ||
                 button1 != pad_buttons_[1];
  pad_x_ = x;
  pad_y_ = y;
  pad_buttons_[0] = button0;
  pad_buttons_[1] = button1;
}

void WebHost::QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) {
  if (!stream_) stream_.emplace(now);
  // A tone that starts while the machine ran ahead is not heard early.
  if (!events.empty()) Sleep(now, pacer_.WaitBeforeOutput(now, host::WallPacer::Clock::now()));
  stream_->Feed(events, now, &samples_);
  if (stream_->idle()) {
    // The tail of the last tone goes out once; the silence after it is only counted.
    if (!sent_silence_) FlushSound();
    sent_silence_ = true;
    samples_.clear();
    return;
  }
  sent_silence_ = false;
  if (samples_.size() >= kSoundChunk) FlushSound();
}

void WebHost::FlushSound() {
  if (samples_.empty()) return;
  browser::PlaySamples(samples_.data(), samples_.size());
  samples_.clear();
}

void WebHost::PresentFrame(const platform::VideoAdapter& video) {
  // A change made while the machine ran ahead is shown at its moment, not early.
  Sleep(machine_now_, pacer_.WaitBeforeOutput(machine_now_, host::WallPacer::Clock::now()));
  pacer_.Answered();
  host::ScanOut(video, frame_);
  FrameToRgba(frame_, &rgba_);
  browser::PresentRgba(rgba_.data(), frame_.width, frame_.height,
                       host::GameArea(video.scan_mode(), frame_.width, frame_.height),
                       static_cast<double>(machine_now_) * 1000 / platform::kPitHz);
}

void WebHost::CheckSaves() {
  // The save folder tells the session of every file written or removed in it.
  if (session_ != nullptr && session_->TakeFolderChanged()) browser::SyncSaves();
}

bool WebHost::Quiet() const {
  return (!stream_ || stream_->idle()) && !pad_connected_ && !held_;
}

void WebHost::Sleep(platform::Cycles now, host::WallPacer::Clock::duration how_long) {
  if (how_long <= host::WallPacer::Clock::duration::zero()) return;
  FlushSound();
  const bool quiet = Quiet();
  // A save written in the burst before a long sleep reaches storage before it, not after.
  if (quiet) {
    last_save_check_ms_ = browser::NowMs();
    CheckSaves();
  }
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(how_long).count();
  // Nothing the machine did since it last showed or sounded anything can be told apart from
  // its having happened in less time: while quiet, the input is taken at once.
  if (browser::SleepUntilInput(static_cast<int>(ms)) && quiet) {
    pacer_.Rebase(now, host::WallPacer::Clock::now());
  }
  last_yield_ms_ = browser::NowMs();
}

platform::Cycles WebHost::QuietUntil(const platform::Machine& machine) {
  // Input to hand over, a held key's repeats or a menu save to watch for: the host takes its
  // turn at every poll. A tone needs none between ticks: its samples up to the next turn are
  // made then.
  if (!clock_started_ || !pending_.empty() || !pointing_.empty() || pad_changed_ ||
      (session_ != nullptr && session_->saving()) || held_) {
    return 0;
  }
  return pacer_.NoSleepBefore(machine.clock.Now(), host::WallPacer::Clock::now(), Quiet());
}

void WebHost::KeepTime(platform::Cycles now) {
  if (clock_started_ && now < next_clock_read_) return;
  const host::WallPacer::Clock::time_point wall_time = host::WallPacer::Clock::now();
  const double wall = browser::NowMs();
  if (!clock_started_) {
    clock_started_ = true;
    last_yield_ms_ = wall;
    last_save_check_ms_ = wall;
  }
  if (wall - last_save_check_ms_ >= kSaveCheckEveryMs) {
    last_save_check_ms_ = wall;
    CheckSaves();
  }
  const bool quiet = Quiet();
  const host::WallPacer::Clock::duration sleep = pacer_.SleepFor(now, wall_time, quiet);
  if (sleep > host::WallPacer::Clock::duration::zero()) {
    Sleep(now, sleep);
    next_clock_read_ = now;
    return;
  }
  if (wall - last_yield_ms_ >= kYieldEveryMs) {
    browser::Sleep(0);
    last_yield_ms_ = browser::NowMs();
  }
  next_clock_read_ = std::min(pacer_.NoSleepBefore(now, wall_time, quiet), now + kClockReadEvery);
}

}  // namespace pp::web
