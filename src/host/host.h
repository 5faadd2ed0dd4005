#pragma once
// The one interface the front ends share: present a frame, pump input, queue sound, keep time.
// HostDriver calls a Host at every console poll of the machine; the front end only answers.
#include <cstdint>
#include <span>
#include <string>

#include "host/file_faults.h"
#include "host/story_words.h"
#include "platform/clock.h"
#include "platform/host_hooks.h"
#include "platform/machine.h"
#include "platform/pit.h"
#include "platform/video_adapter.h"

namespace pp::host {

class Host {
 public:
  virtual ~Host() = default;
  // Puts the player's input into the machine: keys into the console's type-ahead buffer, the
  // stick and buttons into the game port.
  virtual void PumpInput(platform::Machine& machine) = 0;
  // The speaker's events since the last call, in time order, and the machine time reached.
  virtual void QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) = 0;
  // Shows the screen; called only when video memory changed since the last frame. The host scans
  // the adapter out (host/scan_out.h) as it needs.
  virtual void PresentFrame(const platform::VideoAdapter& video) = 0;
  // Holds machine time to the wall clock: blocks while the machine is ahead. A host that runs as
  // fast as the program allows returns at once.
  virtual void KeepTime(platform::Cycles now) = 0;
  // The machine time before which the host has nothing to put into the machine and nothing to
  // do at a console poll (platform::HostHooks::QuietUntil); 0, the default: every poll.
  virtual platform::Cycles QuietUntil(const platform::Machine&) { return 0; }
  // The program's words beside the screen (host/story_words.h); a host may ignore them, and
  // says which kinds it takes, so that the program gathers no others.
  virtual bool TakesWords() const { return true; }         // ShowWords, ShowDialogue
  virtual bool TakesPointerPlace() const { return true; }  // PointerMoved, LiveZones
  virtual void ShowWords(const StoryText&) {}
  virtual void ShowDialogue(const StoryDialogue&) {}
  // A moment the program can be resumed from (platform::HostHooks::AtResumePoint).
  virtual void AtResumePoint(std::uint32_t /*point*/) {}
  virtual void PointerMoved(const platform::PointerPlace&) {}
  virtual void LiveZones(const std::vector<platform::LiveZone>&) {}
  // A fault of the files around the game the player should hear of, which the game itself does
  // not show (host/file_faults.h); said once.
  virtual void TellFault(const std::string&) {}
};

class HostDriver final : public platform::HostHooks {
 public:
  explicit HostDriver(Host& host) : host_(host) {}
  void OnConsolePoll(platform::Machine& machine) override;
  bool TakesTexts() const override { return host_.TakesWords(); }
  bool TakesPointer() const override { return host_.TakesPointerPlace(); }
  platform::Cycles QuietUntil(platform::Machine& machine) override;
  void OnTextShown(const platform::ShownText& shown) override { host_.ShowWords(WordsOf(shown)); }
  void OnDialogue(const platform::Dialogue& dialogue) override {
    host_.ShowDialogue(WordsOf(dialogue));
  }
  void OnPointerPlace(const platform::PointerPlace& place) override { host_.PointerMoved(place); }
  void OnLiveZones(const std::vector<platform::LiveZone>& zones) override {
    host_.LiveZones(zones);
  }
  void AtResumePoint(std::uint32_t point) override { host_.AtResumePoint(point); }

 private:
  Host& host_;
  bool presented_ = false;
  std::uint64_t presented_generation_ = 0;
  FileFaultWatch faults_;
};

}  // namespace pp::host
