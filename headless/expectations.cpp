/*
 * Judges a story test's expect steps against the live program and against a record of the texts on
 * screen. The two Shown overloads keep that record, one text per place, so they must hear of texts
 * in the order the program shows them. Check only reads: episode, state and flags come straight
 * from the program at the moment of asking, and words from the record. State and flag names are
 * looked up under the episode then loaded, so the same name can mean another number after an
 * episode change.
 */
#include "headless/expectations.h"

#include <cctype>

#include "program/world_records.h"

namespace pp::headless {
namespace {

// The last element is the word being built, and it may be empty; a separator opens a new one only
// after a non-empty word, so "a, b" gives a and b with nothing between. Text without words gives
// an empty list.
std::vector<std::string> WordRuns(const std::string& text, bool apostrophes) {
  std::vector<std::string> words(1);
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // UTF-8 bytes of accented letters belong to the word.
    if (std::isalnum(u) || (apostrophes && c == '\'') || u >= 0x80) {
      words.back() += static_cast<char>(std::tolower(u));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// The words of a text, lower case: its runs of letters and digits, and those runs joined by
// apostrophes ("grandmother's" gives grandmother, s and grandmother's).
std::vector<std::string> WordsOf(const std::string& text) {
  // With apostrophes kept, a quoted 'stop' comes out with its quotes on; the second pass adds the
  // bare stop. Plain words appear twice, which a search does not mind.
  std::vector<std::string> words = WordRuns(text, true);
  for (std::string& word : WordRuns(text, false)) words.push_back(std::move(word));
  return words;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The program is held by reference and must outlive this object.
Expectations::Expectations(const Program& program, std::vector<StateFlagNames> names,
                           NameSuggester suggest)
    : program_(program), names_(std::move(names)), suggest_(std::move(suggest)) {}

void Expectations::Shown(const host::StoryText& text) {
  // A text in the text window replaces the window's and the choice under it; the title page
  // and any prompt are gone by then.
  if (text.place == platform::TextPlace::kTextWindow) {
    for (const platform::TextPlace gone :
         {platform::TextPlace::kChoice, platform::TextPlace::kTitle,
          platform::TextPlace::kPrompt}) {
      shown_.erase(static_cast<int>(gone));
    }
  }
  shown_[static_cast<int>(text.place)] = text.text;
}

void Expectations::Shown(const host::StoryDialogue& dialogue) {
  const auto choice = static_cast<int>(platform::TextPlace::kChoice);
  if (dialogue.stage == platform::DialogueStage::kConfirmed) {
    // The window is cleared once a choice is confirmed.
    shown_.erase(choice);
    shown_.erase(static_cast<int>(platform::TextPlace::kTextWindow));
  } else if (dialogue.current >= 0 &&
             static_cast<std::size_t>(dialogue.current) < dialogue.choices.size()) {
    // Only the choice now highlighted counts as on screen, not its neighbours; an index outside
    // the list leaves the earlier record alone.
    shown_[choice] = dialogue.choices[static_cast<std::size_t>(dialogue.current)];
  }
}

std::string Expectations::StateName(int state) const {
  const std::size_t episode = program_.story.EpisodeNumber;
  // The bounds are tested before the name is read, so a story without source names, or an unnamed
  // state, falls through to "state14" for 14.
  if (episode < names_.size() && state >= 0 && state < kStateCount &&
      !names_[episode].states[static_cast<std::size_t>(state)].empty()) {
    return names_[episode].states[static_cast<std::size_t>(state)];
  }
  return "state" + std::to_string(state);
}

std::optional<int> Expectations::FlagNamed(const std::string& name) const {
  const std::size_t episode = program_.story.EpisodeNumber;
  // Flag 0 is never matched. A flag answers to its source name and to its number form alike, and
  // the lowest flag that matches either way wins.
  for (int flag = 1; flag < 256; ++flag) {
    if (episode < names_.size() && names_[episode].flags[static_cast<std::size_t>(flag)] == name) {
      return flag;
    }
    if (name == "flag" + std::to_string(flag)) return flag;
  }
  return std::nullopt;
}

std::string Expectations::NearName(const std::string& name, bool state) const {
  const std::size_t episode = program_.story.EpisodeNumber;
  if (!suggest_ || episode >= names_.size()) return "";
  std::vector<std::string> known;
  // Generic, so that it takes both arrays whatever their lengths; unnamed entries are left out of
  // the candidates.
  const auto add = [&](const auto& names) {
    for (const std::string& own : names) {
      if (!own.empty()) known.push_back(own);
    }
  };
  if (state) {
    add(names_[episode].states);
  } else {
    add(names_[episode].flags);
  }
  return suggest_(name, known);
}

std::string Expectations::OnScreen() const {
  std::string all;
  // The space keeps the last word of one text from running into the first of the next.
  for (const auto& [place, text] : shown_) all += (all.empty() ? "" : " ") + text;
  return all;
}

std::optional<std::string> Expectations::Check(const ExpectStep& expect) const {
  using Kind = ExpectStep::Kind;
  switch (expect.kind) {
    case Kind::kEpisode: {
      const std::string found = std::to_string(program_.story.EpisodeNumber);
      if (found == expect.what) return std::nullopt;
      return "expected episode " + expect.what + ": found episode " + found;
    }
    case Kind::kState: {
      // The state talk plays next, or plays now inside its dialogue; none before a meeting.
      const bool playing = program_.story.PersonsMet != 0 && program_.story.CurrentStep != 0;
      // "no state" can never equal "state " plus a name, so a state expectation fails whenever
      // nothing is being played.
      const std::string found =
          playing ? "state " + StateName(program_.story.CurrentState) : "no state";
      if (found == "state " + expect.what) return std::nullopt;
      std::string error = "expected state " + expect.what + ": found " + found;
      bool named = false;
      // Tells a misspelt name from a real state that is merely not the current one; only the first
      // gets the extra hint.
      for (int s = 0; s < kStateCount && !named; ++s) named = StateName(s) == expect.what;
      if (!named) {
        error += "; episode " + std::to_string(program_.story.EpisodeNumber) +
                 " has no state of that name" + NearName(expect.what, true);
      }
      return error;
    }
    case Kind::kFlag:
    case Kind::kNoFlag: {
      const std::optional<int> flag = FlagNamed(expect.what);
      const bool want = expect.kind == Kind::kFlag;
      // An unknown name fails both kinds; otherwise a misspelt flag would pass as clear.
      if (!flag) {
        return "expected flag " + expect.what + (want ? " set" : " clear") +
               ": found no flag of that name in episode " +
               std::to_string(program_.story.EpisodeNumber) + NearName(expect.what, false);
      }
      const bool set = Flag(program_, *flag) != 0;
      if (set == want) return std::nullopt;
      return "expected flag " + expect.what + (want ? " set" : " clear") + ": found it " +
             (set ? "set" : "clear");
    }
    case Kind::kShows: {
      const std::string text = OnScreen();
      // Whole words are compared, so "door" does not match "doors", and an expectation holding a
      // space matches nothing.
      for (const std::string& word : WordsOf(text)) {
        if (word == Lower(expect.what)) return std::nullopt;
      }
      std::string found = text;
      for (char& c : found) c = c == '\n' ? ' ' : c;
      if (found.size() > 120) found = found.substr(0, 117) + "...";
      return "expected the word '" + expect.what + "' on screen: found " +
             (found.empty() ? std::string("no text") : "\"" + found + "\"");
    }
  }
  return std::nullopt;
}

}  // namespace pp::headless
