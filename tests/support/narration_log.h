/*
 * Appends each text, dialogue, pointer place and zone list it is handed to its own public vector,
 * in call order, while key feeding stays as inherited.
 */
#pragma once
// A scripted-keys host that also keeps every word the program told it beside the screen.
#include <vector>

#include "platform/narration.h"
#include "support/scripted_keys.h"

namespace pp::testing {

class NarrationLog : public ScriptedKeys {
 public:
  bool TakesTexts() const override { return takes_texts; }
  bool TakesPointer() const override { return takes_pointer; }
  void OnTextShown(const platform::ShownText& shown) override { texts.push_back(shown); }
  void OnDialogue(const platform::Dialogue& dialogue) override { dialogues.push_back(dialogue); }
  void OnPointerPlace(const platform::PointerPlace& place) override { pointer.push_back(place); }
  void OnLiveZones(const std::vector<platform::LiveZone>& zones) override {
    live_zones.push_back(zones);
  }

  // These two set only what TakesTexts and TakesPointer answer; the handlers record whatever
  // arrives even when they are false.
  bool takes_texts = true;
  bool takes_pointer = true;
  std::vector<platform::ShownText> texts;
  std::vector<platform::Dialogue> dialogues;
  std::vector<platform::PointerPlace> pointer;
  // One entry per call, so a call with no zones still adds an empty list.
  std::vector<std::vector<platform::LiveZone>> live_zones;
};

}  // namespace pp::testing
