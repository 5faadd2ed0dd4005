#pragma once
// A story test's expect: steps checked against the play: the episode loaded, the state being
// played, the flags, and the words of the texts on screen (the last shown at each place).
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "format/world_records.h"
#include "headless/input_script.h"
#include "headless/zone_targets.h"
#include "host/story_words.h"
#include "program/program.h"

namespace pp::headless {

// The sources' names of an episode's states and flags (index = number); empty for none.
struct StateFlagNames {
  std::array<std::string, kStateCount> states;
  std::array<std::string, 256> flags;
};

class Expectations {
 public:
  // names[e] are episode e's, when the story came from its sources; without them a state is
  // state14 and a flag flag21, as the kit's unpacker names them. `suggest`, when given, adds a
  // near name to the error for a state or flag name the episode does not have.
  explicit Expectations(const Program& program, std::vector<StateFlagNames> names = {},
                        NameSuggester suggest = {});

  // The texts as the program shows them.
  void Shown(const host::StoryText& text);
  void Shown(const host::StoryDialogue& dialogue);

  // Nothing when the expectation holds, else "expected ...: found ...".
  std::optional<std::string> Check(const ExpectStep& expect) const;

 private:
  std::string StateName(int state) const;
  std::optional<int> FlagNamed(const std::string& name) const;
  // " (did you mean 'x'?)" among the episode's state or flag names, or "".
  std::string NearName(const std::string& name, bool state) const;
  std::string OnScreen() const;

  const Program& program_;
  std::vector<StateFlagNames> names_;
  NameSuggester suggest_;
  std::map<int, std::string> shown_;  // by place
};

}  // namespace pp::headless
