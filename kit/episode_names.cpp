// Declaring an episode's names: its local flags, then each kind of numbered record (objects,
// persons, states, animations) with the name a source gives it or a made-up one.
#include <span>

#include "kit/episode_compiler.h"

namespace pp::kit {
namespace {

// One kind of record that episode.toml lists as [[key]] tables with an optional name.
struct RecordKind {
  const char* key;          // "person"
  std::size_t max;          // how many the world tables hold
  const char* plural;       // "persons": "at most 20 persons"
  const char* name_kind;    // "person": "there is already a person named ..."
  const char* not_a_table;  // "a person is a table"
  int first;                // the number of the first record; made-up names are key + number
};

constexpr RecordKind kObjects{"object",      kObjectZoneCount,       "object zones",
                              "object zone", "an object is a table", kFirstObjectZone};
constexpr RecordKind kPersons{"person", kPersonCount,          "persons",
                              "person", "a person is a table", 1};
constexpr RecordKind kStates{"state", kStateCount, "states", "state", "a state is a table", 0};
constexpr RecordKind kAnimations{"animation", kAnimationCount,           "animations",
                                 "animation", "an animation is a table", kFirstAnimation};

// Numbers and names the records of one kind. named[k] is the record numbered first + k; those
// past the last record keep a made-up name placed at the file.
Status DeclareRecords(const toml::table& t, const RecordKind& kind, const Where& where,
                      std::map<std::string, int>& numbers, std::vector<const toml::table*>& tables,
                      std::span<Named> named) {
  auto list = GetArray(t, kind.key, kind.max, kind.plural, where);
  if (!list) return Error{list.error()};
  // A name given twice is one fault: the records go on being numbered, so that what names the
  // others is not blamed too.
  Status repeated = Ok();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const toml::table* table = (*list)[i]->as_table();
    if (table == nullptr) return where.At(*(*list)[i], kind.not_a_table);
    tables.push_back(table);
    const int number = kind.first + static_cast<int>(i);
    auto name = GetString(*table, "name", where);
    if (!name) return Error{name.error()};
    const std::string n = name->value_or(kind.key + std::to_string(number));
    if (auto s = AddName(numbers, n, number, *table, kind.name_kind, where); !s && repeated) {
      repeated = s;
    }
    named[i] = {n, where.Place(*table)};
  }
  for (std::size_t i = list->size(); i < named.size(); ++i) {
    named[i] = {kind.key + std::to_string(kind.first + static_cast<int>(i)), where.file};
  }
  return repeated;
}

}  // namespace

Status EpisodeCompiler::DeclareNames(const toml::table& t, EpisodeNames& names) {
  auto locals = GetArray(t, "local_flags", kLastFreeLocalFlag, "local flags", where_);
  if (!locals) return Error{locals.error()};
  for (const toml::node* n : *locals) {
    if (!n->is_string()) return where_.At(*n, "a flag name is a string");
    const int number = kFirstLocalFlag + static_cast<int>(local_flags_.size());
    if (story_.kept_flags.contains(n->as_string()->get())) {
      return where_.At(*n, "'" + n->as_string()->get() + "' is already a kept flag");
    }
    if (auto s = AddName(local_flags_, n->as_string()->get(), number, *n, "local flag", where_);
        !s) {
      return s;
    }
  }
  if (auto s = DeclareRecords(t, kObjects, where_, objects_, object_tables_,
                              std::span(names.zones).subspan(kFirstObjectZone));
      !s) {
    return s;
  }
  for (int z = 0; z < kFirstObjectZone; ++z) {
    names.zones[static_cast<std::size_t>(z)] = {kFixedZoneKeys[z], where_.file};
  }
  for (int f = 0; f < 256; ++f) {
    std::string fixed = FixedFlagName(f, names.zones);
    names.flags[static_cast<std::size_t>(f)] = fixed.empty() ? "flag" + std::to_string(f) : fixed;
  }
  for (const auto& [name, number] : story_.kept_flags) names.flags[number] = name;
  for (const auto& [name, number] : local_flags_) names.flags[number] = name;

  // Persons are named from 1; names.persons[0] stands for no person. A name given twice in one
  // kind leaves the next kinds declared all the same.
  const Status persons = DeclareRecords(t, kPersons, where_, persons_, person_tables_,
                                        std::span(names.persons).subspan(1));
  const Status states = DeclareRecords(t, kStates, where_, states_, state_tables_, names.states);
  const Status animations =
      DeclareRecords(t, kAnimations, where_, animations_, animation_tables_, names.animations);
  return !persons ? persons : !states ? states : animations;
}

}  // namespace pp::kit
