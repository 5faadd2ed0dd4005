// The state records: conditions, texts and pictures when met and when failed, effects, and up
// to three choices with their person updates.
#include <tuple>

#include "kit/episode_compiler.h"

namespace pp::kit {

// Fills out from the front, one entry per listed update, and leaves entries past the end of the
// list as the caller had them. The 4 given to GetArray matches the size of out, which the loop
// indexes with no check of its own. The first fault ends the list, so entries before it may
// already be written.
Status EpisodeCompiler::Updates(const toml::table& t, std::string_view key, const World& world,
                                std::array<PersonUpdate, 4>& out) const {
  auto list = GetArray(t, key, 4, "person updates", where_);
  if (!list) return Error{list.error()};
  for (std::size_t i = 0; i < list->size(); ++i) {
    const toml::table* u = (*list)[i]->as_table();
    if (u == nullptr) return where_.At(*(*list)[i], "an update is { person = ..., state = ... }");
    if (auto s = CheckKeys(*u, {"person", "state", "step"}, where_); !s) return s;
    const toml::node* pn = u->get("person");
    if (pn == nullptr) return where_.At(*u, "an update needs its 'person'");
    auto person = Reference(*pn, persons_, "person");
    if (!person) return Error{person.error()};
    out[i].person = static_cast<std::uint8_t>(*person);
    const toml::node* sn = u->get("state");
    const toml::node* stepn = u->get("step");
    // True when both keys are present or both are absent, so past this point exactly one of the
    // two nodes is non-null and the branches below may rely on that.
    if ((sn == nullptr) == (stepn == nullptr)) {
      return where_.At(*u, "an update gives either 'state' or 'step'");
    }
    if (sn != nullptr) {
      auto state = Reference(*sn, states_, "state");
      if (!state) return Error{state.error()};
      // The reference may resolve to a number with no person record behind it, so the range is
      // tested before *person - 1 is used as an index.
      if (*person < 1 || *person > kPersonCount) {
        return where_.At(*sn, "a state needs a person of this episode to play it");
      }
      // Persons must have their firstState set before the states are compiled, because the step is
      // worked out from it here.
      const int first = world.persons[static_cast<std::size_t>(*person - 1)].firstState;
      // Steps count from 1 at the person's first state: with firstState 10, state 12 becomes step
      // 3 and state 10 step 1. State 9 would give 0 and is refused, as is a distance that lands on
      // kStepEnd, which would be read as the end and not as a state.
      const int step = *state - first + 1;
      if (step < 1 || step > 255 || step == kStepEnd) {
        return where_.At(*sn, "person '" + pn->value_or(std::string("?")) +
                                  "' cannot reach state '" + sn->value_or(std::string("?")) +
                                  "': a step plays the person's first state + step - 1, and "
                                  "step " +
                                  std::to_string(step) + " is no usable step");
      }
      out[i].step = static_cast<std::uint8_t>(step);
    } else if (stepn->is_string()) {
      const std::string word = stepn->as_string()->get();
      if (word != "end" && word != "silent") {
        return where_.At(*stepn, "a step is \"end\", \"silent\" or a number");
      }
      out[i].step = static_cast<std::uint8_t>(word == "end" ? kStepEnd : kStepSilent);
    } else {
      // A number is stored as written, without the first-state arithmetic, so it may also be one
      // of the values the two words stand for. The double dereference is sound because stepn is
      // known to exist.
      auto step = GetInt(*u, "step", 0, 255, where_);
      if (!step) return Error{step.error()};
      out[i].step = static_cast<std::uint8_t>(**step);
    }
  }
  return Ok();
}

// Fills world.states in the order of the state tables, table i into record i. It reads
// world.persons through Updates, so it has to run after the persons are in place. Field faults go
// to Report, and the function's own result is Ok whatever they were.
Status EpisodeCompiler::CompileStates(World& world) const {
  EachRecord(state_tables_.size(), [&](std::size_t i) -> Status {
    const toml::table& st = *state_tables_[i];
    StateRecord& r = world.states[i];
    // Each field's fault is reported: one slip does not hide the next.
    Report(CheckKeys(st,
                     {"name", "if", "text", "picture", "at", "fail_text", "fail_picture", "fail_at",
                      "effects", "choice", "reserved"},
                     where_));
    Report(Conditions(st, r.conditions));
    Report(OptionalReference(st, "text", texts_, "text", r.metText));
    Report(OptionalReference(st, "fail_text", texts_, "text", r.failText));
    Report(OptionalPicture(st, "picture", r.metPicture));
    Report(OptionalPicture(st, "fail_picture", r.failPicture));
    Report(Effects(st, r.effects));
    // The tuples carry pointers, so writing through x and y reaches the record itself and not a
    // copy held by the loop.
    for (const auto& [key, x, y] :
         {std::tuple{"at", &r.metX, &r.metY}, std::tuple{"fail_at", &r.failX, &r.failY}}) {
      auto point = GetPoint(st, key, where_);
      if (!point) return Error{point.error()};
      *x = (*point)[0];
      *y = (*point)[1];
    }
    // The limit of 3 keeps c inside the record's parallel choice arrays: texts, conditions, both
    // update lists and effects of one choice share the same index.
    auto choices = GetArray(st, "choice", 3, "choices", where_);
    if (!choices) return Error{choices.error()};
    for (std::size_t c = 0; c < choices->size(); ++c) {
      const toml::table* ct = (*choices)[c]->as_table();
      if (ct == nullptr) return where_.At(*(*choices)[c], "a choice is a table");
      Report(CheckKeys(*ct, {"text", "if", "then", "else", "effects"}, where_));
      Report(OptionalReference(*ct, "text", texts_, "text", r.choiceTexts[c]));
      Report(Conditions(*ct, r.choiceConditions[c]));
      // The 'then' updates belong to the choice's conditions being met and 'else' to their
      // failing. Each list has its own four slots, so one does not use up room of the other.
      Report(Updates(*ct, "then", world, r.choiceUpdatesMet[c]));
      Report(Updates(*ct, "else", world, r.choiceUpdatesFailed[c]));
      Report(Effects(*ct, r.choiceEffects[c]));
    }
    std::array<std::uint8_t, 5> reserved{};
    if (auto rs = GetBytes(st, "reserved", reserved, where_); !rs) return rs;
    // The list is positional: the first byte goes to reserved5 and the fifth to reserved107.
    // Reordering these lines would change the meaning of existing sources.
    r.reserved5 = reserved[0];
    r.reserved23 = reserved[1];
    r.reserved27 = reserved[2];
    r.reserved43 = reserved[3];
    r.reserved107 = reserved[4];
    return Ok();
  });
  return Ok();
}

}  // namespace pp::kit
