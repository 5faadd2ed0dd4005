// The person records: the first state, the met and step bytes.
#include "kit/episode_compiler.h"

namespace pp::kit {

// Fills one world record per declared person, reporting a person's first fault and going on with
// the next; the person numbered n goes to slot n - 1.
Status EpisodeCompiler::CompilePersons(World& world) const {
  EachRecord(person_tables_.size(), [&](std::size_t i) -> Status {
    const toml::table& p = *person_tables_[i];
    PersonRecord& r = world.persons[i];
    if (auto s = CheckKeys(p, {"name", "portrait", "first", "met", "step", "reserved"}, where_);
        !s) {
      return s;
    }
    // Without "first", firstState keeps the value it came with, whereas a missing "met" or "step"
    // is written as 0.
    if (auto s = OptionalReference(p, "first", states_, "state", r.firstState); !s) return s;
    auto met = GetInt(p, "met", 0, 255, where_);
    if (!met) return Error{met.error()};
    r.met = static_cast<std::uint8_t>(met->value_or(0));
    auto step = GetInt(p, "step", 0, 255, where_);
    if (!step) return Error{step.error()};
    r.step = static_cast<std::uint8_t>(step->value_or(0));
    std::array<std::uint8_t, 1> reserved{};
    if (auto s = GetBytes(p, "reserved", reserved, where_); !s) return s;
    r.reserved3 = reserved[0];
    return Ok();
  });
  return Ok();
}

}  // namespace pp::kit
