/*
 * Looks for faults in a compiled story that would show up only in play: dead references, states
 * nobody reaches, talks without a way out, zones the pointer cannot hit, episodes that do not end.
 * CheckStory checks the common texts, then runs one EpisodeChecker per episode, and all of them
 * append to a single list of findings. Each EpisodeChecker first walks the dialogue from the
 * persons' starting steps to learn which persons and states come into play, and its later checks
 * read the sets gathered by that walk. Warnings the story has accepted are removed at the very
 * end, when the list is complete.
 */
#include "kit/story_checker.h"

#include <algorithm>
#include <optional>
#include <set>

#include "format/story_numbers.h"
#include "format/text_file.h"
#include "kit/contrast_check.h"
#include "kit/diagnostics.h"
#include "kit/load_screen_check.h"
#include "kit/text_checks.h"

namespace pp::kit {
namespace {

// Choices as the player counts them, and as choose:N names them: from 1.
std::string ChoiceName(int c) {
  return "choice " + std::to_string(c + 1);
}

// Rounds to the nearest multiple of 8, with the middle going up: 11 becomes 8 and 12 becomes 16.
// The mask also works below zero, where -5 becomes -8 and -4 becomes 0.
int RoundX(int x) {
  const int r = x & 7;
  return r < 4 ? x - r : x + 8 - r;
}

// The common texts with their names, as far as both go.
std::vector<CheckedText> CommonTexts(const StoryFolder& story, const StoryNames& names) {
  // The entries point into story and names, so both must outlive the returned list.
  std::vector<CheckedText> out;
  for (std::size_t t = 0; t < story.common_texts.size() && t < names.common_texts.size(); ++t) {
    out.push_back({&story.common_texts[t], &names.common_texts[t]});
  }
  return out;
}

// The checks of one episode, meant for a single Run: its sets start empty and are only added to.
// It holds references to the story, the names and the findings list, which must outlive it.
class EpisodeChecker {
 public:
  EpisodeChecker(const StoryFolder& story, const StoryNames& names, int episode,
                 std::vector<Finding>& findings)
      : story_(story),
        files_(story.episodes[static_cast<std::size_t>(episode)]),
        names_(names.episodes[static_cast<std::size_t>(episode)]),
        names_all_(names),
        world_(files_.world),
        episode_(episode),
        findings_(findings) {}

  void Run() {
    // The order counts. The first two calls fill used_persons_, reachable_, talks_ and ends_, and
    // CheckFlags fills set_here_, which CheckZones reads through ZoneUsed. A check moved ahead of
    // the call that fills its set would work on an empty one and report nonsense.
    FindUsedPersons();
    FindReachableStates();
    CheckReferences();
    CheckFlags();
    CheckUnused();
    CheckTextLayout();
    CheckLoadScreen();
    CheckZones();
    CheckEndlessTalk();
    CheckPortraits();
    CheckEnding();
  }

 private:
  void Report(bool error, const std::string& place, const std::string& message) {
    // The kind stays empty, so no accepted warning name is meant to match a finding made here;
    // Warn is the way to make one that a story can accept.
    findings_.push_back(Finding{error, place, message, ""});
  }
  void Warn(const char* kind, const std::string& place, const std::string& message) {
    findings_.push_back(Finding{false, place, message, kind});
  }
  void StateFinding(bool error, int s, const std::string& message) {
    Report(error, names_.states[s].place, "state " + names_.states[s].name + ": " + message);
  }
  void StateWarning(const char* kind, int s, const std::string& message) {
    Warn(kind, names_.states[s].place, "state " + names_.states[s].name + ": " + message);
  }

  // A record equal to a default one counts as an undefined state, and the checks that go through
  // the whole state table skip it.
  bool StateEmpty(int s) const { return world_.states[s] == StateRecord{}; }

  // Choices the player can take: 0 always (applied at once when it has no text), then those
  // whose text and every earlier one's is set.
  int LiveChoices(const StateRecord& r) const {
    // Texts {5, 0, 7} give 1, because the gap hides the third choice, and {5, 6, 7} give 3. The
    // result is at least 1, so choice 0 is always examined.
    if (r.choiceTexts[0] == 0) return 1;
    int n = 1;
    while (n < 3 && r.choiceTexts[n] != 0) ++n;
    return n;
  }

  void FindUsedPersons() {
    for (std::uint8_t p : world_.zones[kMeetZone].zoneItems) {
      if (p >= 1 && p <= kPersonCount) used_persons_.insert(p);
    }
    for (int p = 1; p <= kPersonCount; ++p) {
      // A person who starts at kStepEnd counts as used here although Reach ignores that step, so
      // the portrait is still required.
      if (world_.persons[p - 1].step != 0) used_persons_.insert(p);
    }
  }

  void Reach(int p, int step, std::vector<int>& queue) {
    if (p < 1 || p > kPersonCount || step == 0 || step == kStepEnd) return;
    // Marked before the range test below, so a person whose step leads outside the table is still
    // examined by CheckReferences.
    used_persons_.insert(p);
    // Steps count from 1: with first state 20, step 3 is state 22.
    const int s = world_.persons[p - 1].firstState + step - 1;
    if (s < 0 || s >= kStateCount) return;
    // Persons can share states, so the pair is recorded even when the state itself was reached
    // before. Only a new state is queued, which makes the walk end when dialogues loop.
    talks_.insert({p, s});
    if (reachable_.insert(s).second) queue.push_back(s);
  }

  void FindReachableStates() {
    std::vector<int> queue;
    // A person listed in the meet zone can be talked to from step 1, whatever starting step the
    // person record has; the next line adds those starting steps.
    for (std::uint8_t p : world_.zones[kMeetZone].zoneItems) Reach(p, 1, queue);
    for (int p = 1; p <= kPersonCount; ++p) Reach(p, world_.persons[p - 1].step, queue);
    while (!queue.empty()) {
      const int s = queue.back();
      queue.pop_back();
      const StateRecord& r = world_.states[s];
      for (int c = 0; c < LiveChoices(r); ++c) {
        // Flags are not weighed: the updates for met and for failed conditions are both followed.
        // The walk can therefore count a state that play never gets to, but does not miss one
        // because of a condition.
        for (const auto* updates : {&r.choiceUpdatesMet[c], &r.choiceUpdatesFailed[c]}) {
          for (const PersonUpdate& u : *updates) {
            if (u.step == kStepEnd) ends_ = true;
            Reach(u.person, u.step, queue);
          }
        }
      }
    }
  }

  bool HasPicture(int n) const { return files_.pictures.contains(n); }

  // A picture or animation number as a state shows it, at (x, y).
  void CheckShown(int s, int n, int x, int y, const std::string& what) {
    if (n == 0) return;
    if (n >= 50 && n <= 61) {
      // Numbers 50 to 61 stand for animations 0 to 11, so 57 is animation 7.
      const AnimationRecord& a = world_.animations[n - 50];
      if (a.frameCount == 0) {
        StateFinding(true, s,
                     what + " " + std::to_string(n) + " names animation " +
                         names_.animations[n - 50].name +
                         ", which has no frames: the episode defines no such animation");
        return;
      }
      // More than 5 frames is the animation's own fault, reported with it.
      if (a.frameCount > kMaxAnimationFrames) return;
      for (int f = 0; f < a.frameCount; ++f) {
        // Each frame brings its own picture and position; the x and y of the state play no part
        // for an animation.
        CheckPlaced(
            s, a.framePictures[f], a.frameX[f], a.frameY[f],
            what + " animation " + names_.animations[n - 50].name + " frame " + std::to_string(f));
      }
      return;
    }
    if (n > 49) {
      StateFinding(true, s,
                   what + " " + std::to_string(n) +
                       " is neither a picture (1 to 49) nor an animation (50 to 61)");
      return;
    }
    CheckPlaced(s, n, x, y, what);
  }

  void CheckPlaced(int s, int n, int x, int y, const std::string& what) {
    // Has to come first, since the lookup with at() below needs the picture to exist. The limit is
    // 128 rather than 49 because animation frames come here too, and they may name pictures that a
    // state cannot name directly.
    if (n < 1 || n > 128 || !HasPicture(n)) {
      StateFinding(
          true, s,
          what + " names picture " + std::to_string(n) + ", which the game bank does not hold");
      return;
    }
    const Picture& p = files_.pictures.at(n);
    // The fit is judged at the rounded x, while the message shows x as written. A picture 304 wide
    // fits at x 12, which rounds to 16 and ends at 320, but not at x 20, which rounds to 24 and
    // ends at 328.
    const int left = RoundX(x);
    if (left < 0 || y < 0 || left + p.width() > 320 || y + p.lines > 200) {
      StateFinding(true, s,
                   what + " " + names_.pictures[n].name + " (" + std::to_string(p.width()) + " x " +
                       std::to_string(p.lines) + ") does not fit on the screen at (" +
                       std::to_string(x) + ", " + std::to_string(y) + ")");
    }
  }

  void CheckText(int s, int t, const std::string& what) {
    // Text numbers count from 1, so a number equal to the size is the last text and valid; 0 means
    // no text.
    if (t != 0 && t > static_cast<int>(files_.texts.size())) {
      StateFinding(true, s,
                   what + " names text " + std::to_string(t) + ", but the episode has " +
                       std::to_string(files_.texts.size()));
    }
  }

  void CheckReferences() {
    for (int p : used_persons_) {
      const PersonRecord& person = world_.persons[p - 1];
      // The starting step is tested only when the first state is itself in the table, so one wrong
      // number gives one message. First state 100 with step 11 leads to state 110, the first one
      // past the end.
      if (person.firstState >= kStateCount) {
        Report(true, names_.persons[p].place,
               "person " + names_.persons[p].name + ": first state " +
                   std::to_string(person.firstState) + " is past state 109");
      } else if (person.step != 0 && person.step != kStepEnd &&
                 person.firstState + person.step - 1 >= kStateCount) {
        Report(true, names_.persons[p].place,
               "person " + names_.persons[p].name + ": starting step " +
                   std::to_string(person.step) + " leads to state " +
                   std::to_string(person.firstState + person.step - 1) +
                   ", past the state table (states 0 to 109)");
      }
      // Person and picture numbers are shared: the portrait of person 7 is picture 7.
      if (!HasPicture(p)) {
        Report(true, names_.persons[p].place,
               "person " + names_.persons[p].name + " has no portrait (picture " +
                   std::to_string(p) + ")");
      }
    }
    for (int a = 0; a < kAnimationCount; ++a) {
      const AnimationRecord& r = world_.animations[a];
      if (r.frameCount > kMaxAnimationFrames) {
        const std::string& place = names_.animations[a].place;
        // An animation without a recorded place is reported at the place of the episode's world
        // instead.
        Report(true, place.empty() ? names_.world_place : place,
               "animation " + names_.animations[a].name + " has " + std::to_string(r.frameCount) +
                   " frames; at most " + std::to_string(kMaxAnimationFrames));
      }
    }
    // An object shows its picture (in episode 6, its text) when the player points at it.
    for (int z = kFirstObjectZone; z < kZoneCount; ++z) {
      const int n = world_.zones[z].zoneItems[0];
      if (world_.zones[z] == ZoneRecord{} || n == 0) continue;
      // The same zone field is a text number in the last episode and a picture number in the
      // others, so the limit it is held to changes with the episode.
      const bool text = episode_ == kLastEpisode;
      if (text ? n > static_cast<int>(files_.texts.size()) : !HasPicture(n)) {
        Report(true, names_.zones[z].place,
               "object " + names_.zones[z].name + " shows " + (text ? "text " : "picture ") +
                   std::to_string(n) +
                   (text ? ", but the episode has " + std::to_string(files_.texts.size())
                         : ", which the game bank does not hold"));
      }
    }
    for (std::uint8_t p : world_.zones[kMeetZone].zoneItems) {
      if (p > kPersonCount) {
        Report(true, names_.zones[kMeetZone].place,
               "the meet zone lists person " + std::to_string(p) + "; persons are 1 to 20");
      }
    }
    for (int s = 0; s < kStateCount; ++s) {
      // States that no person reaches are checked as well; only undefined ones are passed over.
      if (StateEmpty(s)) continue;
      const StateRecord& r = world_.states[s];
      CheckText(s, r.metText, "its text");
      CheckText(s, r.failText, "its failure text");
      CheckShown(s, r.metPicture, r.metX, r.metY, "its picture");
      CheckShown(s, r.failPicture, r.failX, r.failY, "its failure picture");
      // Goes through all three choices and not just the live ones, so wrong numbers in a choice
      // that cannot be taken are reported too.
      for (int c = 0; c < 3; ++c) {
        CheckText(s, r.choiceTexts[c], ChoiceName(c));
        for (const bool met : {true, false}) {
          // Its "then" and its "else" are two lists: a fault of each is named with its list.
          const std::string which = ChoiceName(c) + (met ? "" : " (else)");
          for (const PersonUpdate& u : met ? r.choiceUpdatesMet[c] : r.choiceUpdatesFailed[c]) {
            if (u.person == 0) continue;
            if (u.person > kPersonCount) {
              StateFinding(
                  true, s,
                  which + " updates person " + std::to_string(u.person) + "; persons are 1 to 20");
            } else if (u.step != 0 && u.step != kStepEnd &&
                       world_.persons[u.person - 1].firstState + u.step - 1 >= kStateCount) {
              StateFinding(true, s,
                           which + " gives person " + names_.persons[u.person].name + " step " +
                               std::to_string(u.step) + ", past state 109");
            }
          }
        }
      }
      if (r.choiceTexts[0] != 0) {
        // For texts {5, 0, 7} one choice is live; the second is skipped as having no text, and the
        // third is reported. When choice 0 has no text it is applied at once, so this test does
        // not apply.
        for (int c = LiveChoices(r); c < 3; ++c) {
          if (r.choiceTexts[c] != 0) {
            StateFinding(true, s,
                         ChoiceName(c) + " can never be taken: the choice before it has no text");
          }
        }
      }
    }
  }

  // Whether flag f can be set while this episode is played.
  bool CanBeSet(int f) const {
    if (set_here_.contains(f)) return true;
    // Flags 15 to 19 are paired with 10 to 14: flag 17 counts as settable when this episode sets
    // flag 12.
    if (f >= 15 && f <= 19) return set_here_.contains(f - 5);
    // Flags from 20 on are kept between episodes, so one set in any earlier episode will do. Lower
    // flags have to come from this episode.
    if (f >= 20) {
      for (int e = 0; e < episode_; ++e) {
        for (const StateRecord& r : story_.episodes[static_cast<std::size_t>(e)].world.states) {
          for (std::uint8_t v : r.effects) {
            if (v == f) return true;
          }
          for (const auto& list : r.choiceEffects) {
            if (std::find(list.begin(), list.end(), f) != list.end()) return true;
          }
        }
      }
    }
    return false;
  }

  // Whether flag f is tested here or, for a kept flag, in a later episode.
  bool Tested(int f) const {
    // A flag below 20 is looked for in this episode alone, a kept one from this episode to the
    // story's last. Tests in earlier episodes do not count, as they are played before the flag is
    // set here.
    const std::size_t last = f >= 20 ? story_.episodes.size() : episode_ + 1;
    for (std::size_t e = episode_; e < last; ++e) {
      for (const StateRecord& r : story_.episodes[e].world.states) {
        if (std::find(r.conditions.begin(), r.conditions.end(), f) != r.conditions.end()) {
          return true;
        }
        for (const auto& list : r.choiceConditions) {
          if (std::find(list.begin(), list.end(), f) != list.end()) return true;
        }
      }
    }
    return false;
  }

  void CheckFlags() {
    // This pass has to cover all states before the next one starts, because CanBeSet reads
    // set_here_ and a flag may be set in a state with a higher number than the one testing it.
    for (const StateRecord& r : world_.states) {
      auto note = [this](std::uint8_t v) {
        // 0 is an empty slot, and values from 50 on are not counted as flags.
        if (v >= 1 && v < 50) set_here_.insert(v);
      };
      for (std::uint8_t v : r.effects) note(v);
      for (const auto& list : r.choiceEffects) {
        for (std::uint8_t v : list) note(v);
      }
    }
    for (int s = 0; s < kStateCount; ++s) {
      if (StateEmpty(s)) continue;
      const StateRecord& r = world_.states[s];
      for (std::uint8_t f : r.conditions) {
        if (f != 0 && !CanBeSet(f)) {
          StateFinding(true, s,
                       "its conditions can never hold: flag " + names_.flags[f] + " is never set");
        }
      }
      // Only live choices are looked at: conditions on a choice that cannot be taken do no harm,
      // and CheckReferences already names that choice.
      for (int c = 0; c < LiveChoices(r); ++c) {
        for (std::uint8_t f : r.choiceConditions[c]) {
          if (f != 0 && !CanBeSet(f)) {
            StateFinding(true, s,
                         "the conditions of " + ChoiceName(c) + " can never hold: flag " +
                             names_.flags[f] + " is never set");
          }
        }
      }
    }
    for (int f : set_here_) {
      // Flags 10 to 14 are tested by the engine: they make object zones live.
      if (f >= 10 && f <= 14) continue;
      if (!Tested(f)) {
        Warn("unused-flag", names_.world_place,
             "flag " + names_.flags[f] + " is set but never tested");
      }
    }
  }

  void CheckUnused() {
    std::set<int> texts;
    // Starts from the persons in use, because a person's portrait has the person's own number.
    std::set<int> pictures(used_persons_.begin(), used_persons_.end());
    auto shown = [&](int n) {
      if (n >= 1 && n < 50) pictures.insert(n);
      if (n >= 50 && n <= 61) {
        const AnimationRecord& a = world_.animations[n - 50];
        // The cap keeps the loop inside the frame arrays when an animation claims more than 5
        // frames, a fault that CheckReferences reports.
        for (int f = 0; f < std::min<int>(a.frameCount, 5); ++f)
          pictures.insert(a.framePictures[f]);
      }
    };
    for (int s = 0; s < kStateCount; ++s) {
      if (StateEmpty(s)) continue;
      const StateRecord& r = world_.states[s];
      // The zeros of empty slots may go in, since the search below starts at text 1. Texts and
      // pictures of unreached states count as shown, so such a state gets its own warning without
      // a further one for each thing it names.
      texts.insert({r.metText, r.failText, r.choiceTexts[0], r.choiceTexts[1], r.choiceTexts[2]});
      shown(r.metPicture);
      shown(r.failPicture);
      if (!reachable_.contains(s)) StateWarning("unreached-state", s, "no person ever reaches it");
    }
    for (int z = kFirstObjectZone; z < kZoneCount; ++z) {
      (episode_ == kLastEpisode ? texts : pictures).insert(world_.zones[z].zoneItems[0]);
    }
    for (std::size_t t = 1; t <= files_.texts.size(); ++t) {
      if (!texts.contains(static_cast<int>(t))) {
        Warn("unused-text", names_.texts[t - 1].place,
             "text " + names_.texts[t - 1].name + " is never shown");
      }
    }
    for (const auto& [n, picture] : files_.pictures) {
      if (!pictures.contains(n)) {
        Warn("unused-picture", names_.pictures[n].place,
             "picture " + names_.pictures[n].name + " is never shown");
      }
    }
  }

  // How the episode's texts sit in the window, after any common text or other episode text.
  void CheckTextLayout() {
    std::vector<CheckedText> texts = CommonTexts(story_, names_all_);
    // The index where the episode's own texts begin: after 12 common texts it is 12.
    const std::size_t own = texts.size();
    for (std::size_t t = 0; t < files_.texts.size() && t < names_.texts.size(); ++t) {
      texts.push_back({&files_.texts[t], &names_.texts[t]});
    }
    CheckTextLayouts(texts, own, findings_);
    // A dialogue shows the state's met text, then each choice's text over it.
    const auto text = [&](int t) -> std::optional<CheckedText> {
      // Text and name lists can differ in length, so the number must lie within both. A bad number
      // is passed over here because CheckText reports it.
      if (t <= 0 || t > static_cast<int>(files_.texts.size()) ||
          t > static_cast<int>(names_.texts.size())) {
        return std::nullopt;
      }
      const auto i = static_cast<std::size_t>(t - 1);
      return CheckedText{&files_.texts[i], &names_.texts[i]};
    };
    for (int s = 0; s < kStateCount; ++s) {
      if (StateEmpty(s)) continue;
      const StateRecord& r = world_.states[s];
      if (r.choiceTexts[0] == 0) continue;
      // A failed state ends the talk before its choices, so only the met text is under them.
      const auto under = text(r.metText);
      if (!under) continue;
      for (int c = 0; c < LiveChoices(r); ++c) {
        if (const auto choice = text(r.choiceTexts[c])) {
          CheckChoiceOver(*under, *choice, "state " + names_.states[s].name + ": " + ChoiceName(c),
                          findings_);
        }
      }
    }
  }

  // A saved game of this episode loaded in another one shows the opening text with the text of
  // the state last played over it; with one episode there is no other to load it in.
  void CheckLoadScreen() {
    const std::vector<CheckedText> common = CommonTexts(story_, names_all_);
    // The common text with the episode's own index is its opening text, so episode 0 uses the
    // first one.
    const auto opening = static_cast<std::size_t>(episode_);
    if (story_.episodes.size() < 2 || opening >= common.size()) return;
    std::vector<StateText> texts;
    const auto add = [&](int t, int s) {
      if (t <= 0 || t > static_cast<int>(files_.texts.size()) ||
          t > static_cast<int>(names_.texts.size())) {
        return;
      }
      const auto i = static_cast<std::size_t>(t - 1);
      texts.push_back({{&files_.texts[i], &names_.texts[i]}, names_.states[s].name});
    };
    for (const int s : reachable_) {
      const StateRecord& r = world_.states[s];
      add(r.metText, s);
      const bool tested = std::any_of(r.conditions.begin(), r.conditions.end(),
                                      [](std::uint8_t f) { return f != 0; });
      // A state without conditions cannot fail, so its failure text would not be on the screen.
      if (tested) add(r.failText, s);
    }
    CheckLoadScreens(common[opening], texts, findings_);
  }

  bool ZoneUsed(int z) const {
    if (z <= kMeetZone) return true;
    // Object zones are switched on by flags 10 to 14: zone 7 needs flag 10 and zone 11 needs flag
    // 14. This reads set_here_, so CheckFlags must have run.
    return set_here_.contains(z + 3);
  }

  // The step person p has after choice c of state s, met or failed: the last update of p, or
  // the step it had.
  int StepAfter(const StateRecord& r, int c, bool met, int p, int step) const {
    for (const PersonUpdate& u : met ? r.choiceUpdatesMet[c] : r.choiceUpdatesFailed[c]) {
      // There is no early exit, so that a later update overrides an earlier one: person 4 sent to
      // step 2 and then to step 5 ends at 5.
      if (u.person == p) step = u.step;
    }
    return step;
  }

  // Whether a talk with person p in state s can end: its state has no choices (choice 0 is
  // applied at once) or conditions that may fail, or some way through its choices reaches such a
  // state, a step of 0 or 99, or a step outside the state table.
  bool TalkCanEnd(int p, int s) const {
    // Follows only the steps of person p, going through each state once so that loops end. The
    // answer is false only after all states that p can get to from s have been tried without
    // finding a way out.
    const int first = world_.persons[p - 1].firstState;
    std::set<int> seen;
    std::vector<int> queue{s};
    while (!queue.empty()) {
      const int at = queue.back();
      queue.pop_back();
      if (at < 0 || at >= kStateCount) return true;
      if (!seen.insert(at).second) continue;
      const StateRecord& r = world_.states[at];
      const auto has_flag = [](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](std::uint8_t f) { return f != 0; });
      };
      if (r.choiceTexts[0] == 0 || has_flag(r.conditions)) return true;
      for (int c = 0; c < LiveChoices(r); ++c) {
        for (const bool met : {true, false}) {
          // The failed branch of a choice without conditions cannot happen, so it must not count
          // as a way out.
          if (!met && !has_flag(r.choiceConditions[c])) continue;
          // at - first + 1 turns the state back into a step: with first state 30, state 32 is step
          // 3. That step stands if the choice has no update for p.
          const int step = StepAfter(r, c, met, p, at - first + 1);
          if (step == 0 || step == kStepEnd) return true;
          queue.push_back(first + step - 1);
        }
      }
    }
    return false;
  }

  // A confirmed choice plays the current person's state again while the person has a step, so
  // a talk in which no choice leads out can never be left: the player is caught in it. A state
  // whose choices all leave its person's step as it is, but whose conditions may fail, goes round
  // until they do.
  void CheckEndlessTalk() {
    for (int s : reachable_) {
      const StateRecord& r = world_.states[s];
      if (r.choiceTexts[0] == 0) continue;
      // owned means some used person has a step for this state, stuck that no choice gives such a
      // person another step, and trapped that a person who gets here cannot leave the talk. stuck
      // starts out true, so it says something only together with owned.
      bool owned = false;
      bool stuck = true;
      bool trapped = false;
      for (int p : used_persons_) {
        const int step = s - world_.persons[p - 1].firstState + 1;
        // Outside this range the person has no step number that could mean this state.
        if (step < 1 || step >= kStepEnd) continue;
        owned = true;
        // The arithmetic above also fits persons who merely start lower in the table, so talks_ is
        // asked whether this person really gets to the state.
        trapped |= talks_.contains({p, s}) && !TalkCanEnd(p, s);
        for (int c = 0; c < LiveChoices(r) && stuck; ++c) {
          for (const auto* updates : {&r.choiceUpdatesMet[c], &r.choiceUpdatesFailed[c]}) {
            for (const PersonUpdate& u : *updates) {
              if (u.person == p && u.step != step) stuck = false;
            }
          }
        }
      }
      // The error covers the milder case, so a state gets one of the two findings and not both.
      if (trapped) {
        StateFinding(true, s,
                     "the talk can never be left: every choice leads to a state with choices "
                     "again (give one a goodbye: a state without choices, or step 0 or \"end\")");
      } else if (owned && stuck) {
        StateWarning("endless-talk", s,
                     "no choice moves its person on, so the talk goes round it for ever");
      }
    }
  }

  // A portrait is drawn at the text window's left, in the talk zone (the player talks by
  // pointing at it); past that place, over the corner picture's other buttons, it hides them
  // while their zones still answer.
  void CheckPortraits() {
    for (int p : used_persons_) {
      // CheckReferences has already reported a person without a portrait.
      if (!HasPicture(p)) continue;
      const Picture& portrait = files_.pictures.at(p);
      // right and bottom are the last pixels covered, matching the inclusive zone edges: a
      // portrait 48 wide ends 47 past its left edge.
      const int right = kPortraitDrawnX + portrait.width() - 1;
      const int bottom = kPortraitY + portrait.lines - 1;
      for (int z = 0; z < kMeetZone; ++z) {
        const ZoneRecord& r = world_.zones[z];
        // Commands count from 1 and zones from 0, hence the - 1 for the talk zone, which the
        // portrait is meant to cover. The other tests pass over undefined zones and those lying
        // wholly to one side of the portrait.
        if (z == kCommandTalk - 1 || r == ZoneRecord{} || r.zoneLeft > right ||
            r.zoneRight < kPortraitDrawnX || r.zoneTop > bottom || r.zoneBottom < kPortraitY) {
          continue;
        }
        Warn("portrait-over-buttons", names_.pictures[p].place,
             "the portrait of person " + names_.persons[p].name + " (" +
                 std::to_string(portrait.width()) + " x " + std::to_string(portrait.lines) +
                 ", drawn at x " + std::to_string(kPortraitDrawnX) + " to " +
                 std::to_string(right) + ") covers zone " + names_.zones[z].name +
                 ", whose button the corner picture draws at x " + std::to_string(r.zoneLeft));
        // One warning per portrait is enough, so only the first covered zone is named.
        break;
      }
    }
  }

  void CheckZones() {
    // The points the pointer can hit, one per cell of an 8 by 8 grid: x runs from 11 to 307 and y
    // from 13 to 189, 874 points in all. A zone from x 12 to x 18 falls between two columns and
    // can never be hit.
    std::vector<std::pair<int, int>> hot_spots;
    for (int row = 1; row <= 23; ++row) {
      for (int column = 1; column <= 38; ++column)
        hot_spots.emplace_back(8 * column + 3, 8 * row + 5);
    }
    auto inside = [](const ZoneRecord& z, const std::pair<int, int>& h) {
      return z.zoneLeft <= h.first && h.first <= z.zoneRight && z.zoneTop <= h.second &&
             h.second <= z.zoneBottom;
    };
    for (int z = 0; z < kZoneCount; ++z) {
      const ZoneRecord& r = world_.zones[z];
      const std::string place = names_.zones[z].place;
      const std::string name = "zone " + names_.zones[z].name;
      const bool on_screen = r.zoneLeft >= 0 && r.zoneLeft <= r.zoneRight && r.zoneRight <= 319 &&
                             r.zoneTop >= 0 && r.zoneTop <= r.zoneBottom && r.zoneBottom <= 199;
      const bool blank = r.zoneLeft == 0 && r.zoneTop == 0 && r.zoneRight == 0 && r.zoneBottom == 0;
      // An object zone that is not switched on may be left blank. If it has coordinates they must
      // still lie on the screen, but whether the pointer reaches it is not asked.
      if (!ZoneUsed(z) && blank) continue;
      if (!on_screen) {
        Report(true, place, name + " lies off the screen");
        continue;
      }
      if (!ZoneUsed(z)) continue;
      int reached = 0;
      int hidden = 0;
      std::set<int> covering;
      for (const auto& h : hot_spots) {
        if (!inside(r, h)) continue;
        ++reached;
        // Where zones overlap, the earlier one takes the point. Only zones before the meet zone
        // are considered as covering, so object zones are not held to hide one another.
        for (int earlier = 0; earlier < std::min(z, kMeetZone); ++earlier) {
          if (inside(world_.zones[earlier], h)) {
            ++hidden;
            covering.insert(earlier);
            // A point is counted once, under the first zone that covers it. Without this, hidden
            // could exceed reached and the comparison below would fail.
            break;
          }
        }
      }
      if (reached == 0) {
        Report(true, place, name + ": no pointer position reaches it");
      } else if (hidden == reached) {
        std::string list;
        for (int c : covering) list += (list.empty() ? "" : ", ") + names_.zones[c].name;
        Report(true, place, name + " is hidden behind " + list);
      }
    }
  }

  void CheckEnding() {
    const bool last = episode_ + 1 == static_cast<int>(story_.episodes.size());
    if (episode_ == kLastEpisode) {
      bool final_picture = false;
      for (int s : reachable_) {
        const StateRecord& r = world_.states[s];
        for (const auto& [n, x, y] : {std::tuple{int{r.metPicture}, int{r.metX}, int{r.metY}},
                                      std::tuple{int{r.failPicture}, int{r.failX}, int{r.failY}}}) {
          // The rounded x has to be 0, so any x from -4 to 3 will do, while y must be exactly 0.
          if (n == kFinalPicture && RoundX(x) == 0 && y == 0) final_picture = true;
          if (n >= 50 && n <= 61) {
            const AnimationRecord& a = world_.animations[n - 50];
            // An animation can show the final picture as well, so its frames are searched with
            // their own positions, again at most 5 of them.
            for (int f = 0; f < std::min<int>(a.frameCount, 5); ++f) {
              final_picture |= a.framePictures[f] == kFinalPicture && RoundX(a.frameX[f]) == 0 &&
                               a.frameY[f] == 0;
            }
          }
        }
      }
      if (!final_picture) {
        Report(true, names_.world_place,
               "episode 6 never shows the final picture (13 at (0, 0)), so the story never ends");
      }
      if (!last) {
        Warn("episodes-after-6", names_.world_place,
             "the episodes after episode 6 are never played");
      }
      return;
    }
    // ends_ was set during FindReachableStates, so an "end" that stands only in unreached states
    // does not count.
    if (!ends_) {
      Report(
          true, names_.world_place,
          "episode " + std::to_string(episode_) + " has no way to step \"end\", so it never ends");
    }
    // A story that says where it ends is held to that instead (see HoldToAcknowledged).
    if (last && names_all_.last_episode < 0) {
      Warn("short-story", names_.world_place,
           "the story stops after episode " + std::to_string(episode_) + ": without episode " +
               std::to_string(episode_ + 1) +
               "'s files the game just ends there (only episode 6 ends a story with its final "
               "picture)");
    }
  }

  const StoryFolder& story_;
  // Must stay declared before world_, which the constructor binds through it; members are
  // initialised in the order of their declaration.
  const EpisodeFiles& files_;
  const EpisodeNames& names_;
  const StoryNames& names_all_;
  const World& world_;
  int episode_;
  std::vector<Finding>& findings_;
  // Person numbers count from 1, while the state numbers in reachable_ count from 0.
  std::set<int> used_persons_;
  std::set<int> reachable_;
  std::set<std::pair<int, int>> talks_;  // (person, state) as some way through the story has them
  // Flags 1 to 49 that any state of this episode sets, whether or not the state is reached.
  std::set<int> set_here_;
  bool ends_ = false;
};

// The story's own word on where it ends must match its episodes (the engine plays every episode
// whose files are there); the warnings it accepts are dropped.
void HoldToAcknowledged(const StoryFolder& story, const StoryNames& names,
                        std::vector<Finding>& findings) {
  // Episodes count from 0, so a story of three episodes ends with 2.
  const int last = static_cast<int>(story.episodes.size()) - 1;
  if (names.last_episode >= 0 && names.last_episode != last) {
    findings.push_back(Finding{
        true, names.last_episode_place,
        "last_episode = " + std::to_string(names.last_episode) +
            ", but the story's last episode is " + std::to_string(last) +
            (names.last_episode < last ? " (the game plays every episode whose files are there)"
                                       : " (episode" + std::to_string(last + 1) + "/ is missing)"),
        ""});
  }
  // Errors stay whatever the story accepts. This has to come after all checks of CheckStory, since
  // a warning added later would escape it.
  std::erase_if(findings, [&](const Finding& f) {
    return !f.error && std::any_of(names.accepted_warnings.begin(), names.accepted_warnings.end(),
                                   [&](const Named& a) { return a.name == f.kind; });
  });
}

}  // namespace

std::string Finding::Line() const {
  if (kind.empty()) return DiagnosticLine(place, error, message);
  // The name ends the first line, before any rows of text drawn under it.
  std::string named = message;
  // Without a line break find gives npos, and the minimum puts the name at the end of the message,
  // as in "text A is never shown [unused-text]".
  named.insert(std::min(named.find('\n'), named.size()), " [" + kind + "]");
  return DiagnosticLine(place, error, named);
}

std::vector<Finding> CheckStory(const StoryFolder& story, const StoryNames& names) {
  std::vector<Finding> findings;
  const std::vector<CheckedText> common = CommonTexts(story, names);
  // Here the common texts are themselves under check, from index 0; the episodes list them again
  // only as texts that may come before their own.
  CheckTextLayouts(common, 0, findings);
  for (std::size_t e = 0; e < story.episodes.size() && e < names.episodes.size(); ++e) {
    EpisodeChecker(story, names, static_cast<int>(e), findings).Run();
  }
  CheckContrast(story, names, findings);
  // Findings the compiler left in names join the list before the last step, so accepted kinds are
  // dropped from them as well.
  findings.insert(findings.end(), names.source_findings.begin(), names.source_findings.end());
  HoldToAcknowledged(story, names, findings);
  return findings;
}

}  // namespace pp::kit
