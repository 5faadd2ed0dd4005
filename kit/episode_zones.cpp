// The zone records: the seven fixed zones and the object zones, each a rectangle on the screen
// and its items.
#include <algorithm>
#include <string>

#include "kit/episode_compiler.h"

namespace pp::kit {

// Accepts either a bare array, taken as the rectangle itself, or a table with the rectangle under
// a key. Edges are stored last, after every check, but items and the reserved byte go into z as
// they are read, so a failed zone can be left partly filled. References resolve through persons_
// and texts_, which must be filled before this runs.
Status EpisodeCompiler::Zone(const toml::node& n, ZoneRecord& z, int index) const {
  const toml::table* t = n.as_table();
  const toml::node* rect = &n;
  bool checked = true;
  if (t != nullptr) {
    // The index decides which keys are legal: from kFirstObjectZone up a zone may have a name,
    // picture and text, below it persons instead.
    const bool object = index >= kFirstObjectZone;
    if (auto s = object ? CheckKeys(*t,
                                    {"name", "rect", "unchecked_rect", "picture", "text", "items",
                                     "reserved"},
                                    where_)
                        : CheckKeys(*t, {"rect", "unchecked_rect", "persons", "items", "reserved"},
                                    where_);
        !s) {
      return s;
    }
    rect = t->get("rect");
    // unchecked_rect is looked up only when rect is absent, so if both are given rect wins and the
    // screen bounds still apply.
    if (rect == nullptr && (rect = t->get("unchecked_rect")) != nullptr) checked = false;
    if (auto s = GetBytes(*t, "items", z.zoneItems, where_); !s) return s;
    std::array<std::uint8_t, 1> reserved{};
    if (auto s = GetBytes(*t, "reserved", reserved, where_); !s) return s;
    z.reserved13 = reserved[0];
    // Persons share zoneItems with items and are written after it: two persons replace bytes 0 and
    // 1, and the later bytes keep what items gave.
    if (const toml::node* p = t->get("persons")) {
      if (index != kMeetZone) return where_.At(*p, "only the meet zone lists persons");
      auto list = GetArray(*t, "persons", 5, "persons in the meet zone", where_);
      if (!list) return Error{list.error()};
      for (std::size_t i = 0; i < list->size(); ++i) {
        auto person = Reference(*(*list)[i], persons_, "person");
        if (!person) return Error{person.error()};
        z.zoneItems[i] = static_cast<std::uint8_t>(*person);
      }
    }
    // A picture, like a text below, lands in byte 0 of zoneItems, over whatever items put there.
    if (const toml::node* p = t->get("picture")) {
      auto picture = PictureReference(*p, false);
      if (!picture) return Error{picture.error()};
      z.zoneItems[0] = static_cast<std::uint8_t>(*picture);
    }
    if (const toml::node* p = t->get("text")) {
      auto text = Reference(*p, texts_, "text");
      if (!text) return Error{text.error()};
      z.zoneItems[0] = static_cast<std::uint8_t>(*text);
    }
    // Only a table with neither rectangle key gets here with null; the code below dereferences
    // rect, so this test must come first.
    if (rect == nullptr) return where_.At(n, "a zone needs its 'rect'");
  }
  const toml::array* a = rect->as_array();
  std::array<std::int64_t, 4> v{};
  // The size and type tests make the unguarded as_integer() reads below valid; a float such as
  // 10.0 is refused, not rounded.
  if (a == nullptr || a->size() != 4 ||
      !std::all_of(a->begin(), a->end(), [](const toml::node& e) { return e.is_integer(); })) {
    return where_.At(*rect, "a zone rectangle is [left, top, right, bottom]");
  }
  for (std::size_t i = 0; i < 4; ++i) v[i] = (*a)[i].as_integer()->get();
  if (checked) {
    // The first bound that fails, at its number.
    const auto edge = [&](std::size_t i) { return std::to_string(v[i]); };
    // Edges are inclusive, so left equal to right passes. For [10, 20, 320, 50] the third test
    // fails, 320 not being below kScreenWidth, and the error is placed at element 2. The order
    // matters when several fail, as only the first is returned.
    const struct {
      bool holds;
      std::size_t at;
      std::string says;
    } bounds[] = {
        {v[0] >= 0, 0, "left " + edge(0) + " is off the screen's left edge (0)"},
        {v[1] >= 0, 1, "top " + edge(1) + " is above the screen's top (0)"},
        {v[2] < kScreenWidth, 2, "right " + edge(2) + " is past the screen's right edge (319)"},
        {v[3] < kScreenLines, 3, "bottom " + edge(3) + " is below the screen's bottom (199)"},
        {v[0] <= v[2], 2, "right " + edge(2) + " is left of left " + edge(0)},
        {v[1] <= v[3], 3, "bottom " + edge(3) + " is above top " + edge(1)},
    };
    for (const auto& b : bounds) {
      if (!b.holds) {
        return where_.At((*a)[b.at],
                         "a zone rectangle [left, top, right, bottom] lies on the "
                         "screen: its " +
                             b.says);
      }
    }
  }
  // Unchecked rectangles need this before the narrowing casts: 40000 would not fit an int16_t and
  // would be stored as another number. Checked ones already lie within the range.
  if (!std::all_of(v.begin(), v.end(), [](std::int64_t x) { return x >= -32768 && x <= 32767; })) {
    return where_.At(*rect, "a zone edge is -32768 to 32767");
  }
  z.zoneLeft = static_cast<std::int16_t>(v[0]);
  z.zoneTop = static_cast<std::int16_t>(v[1]);
  z.zoneRight = static_cast<std::int16_t>(v[2]);
  z.zoneBottom = static_cast<std::int16_t>(v[3]);
  return Ok();
}

// Needs object_tables_ filled by DeclareNames. A fault in one fixed zone goes to Report and the
// loop goes on, so one run can show several; Ok therefore doesn't mean that each zone compiled.
// Only a 'zones' that is not a table ends the work early.
Status EpisodeCompiler::CompileZones(const toml::table& t, World& world,
                                     EpisodeNames& names) const {
  if (const toml::node* zn = t.get("zones")) {
    const toml::table* zones = zn->as_table();
    if (zones == nullptr) return where_.At(*zn, "'zones' is a table");
    for (auto&& [key, value] : *zones) {
      const auto it = std::find(std::begin(kFixedZoneKeys), std::end(kFixedZoneKeys), key.str());
      if (it == std::end(kFixedZoneKeys)) {
        const std::vector<std::string> known(std::begin(kFixedZoneKeys), std::end(kFixedZoneKeys));
        Report(where_.At(value, "unknown zone '" + std::string(key.str()) + "'" +
                                    DidYouMean(key.str(), known) +
                                    " (object zones go in [[object]])"));
        continue;
      }
      // The position in kFixedZoneKeys is the zone's number, so reordering that array would
      // renumber the zones.
      const int index = static_cast<int>(it - std::begin(kFixedZoneKeys));
      // Replaces the whole-file place set by DeclareNames with the zone's own, before compiling,
      // so it holds even if Zone fails.
      names.zones[static_cast<std::size_t>(index)].place = where_.Place(value);
      Report(Zone(value, world.zones[static_cast<std::size_t>(index)], index));
    }
  }
  // The same numbering as DeclareRecords: table i is zone kFirstObjectZone + i, which keeps names
  // and records in step.
  EachRecord(object_tables_.size(), [&](std::size_t i) {
    const int index = kFirstObjectZone + static_cast<int>(i);
    return Zone(*object_tables_[i], world.zones[static_cast<std::size_t>(index)], index);
  });
  return Ok();
}

}  // namespace pp::kit
