/*
 * Writes a decoded story out as source files: the story's own files first, then one folder for
 * each episode with its tables as TOML, its texts, tune and pictures. UnpackStory sets the order
 * and stops at the first failure. For each episode an EpisodeWriter first measures how far each
 * table is used; those counts then decide both which records are written and which numbers may
 * appear as names. The TOML and the picture files are produced by separate methods that share
 * these counts, so the file names in one match the files of the other.
 */
#include "kit/story_unpacker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "format/adapters.h"
#include "format/story_numbers.h"
#include "kit/file_io.h"
#include "kit/picture_converter.h"
#include "kit/story_compiler.h"
#include "kit/text_markup.h"
#include "kit/tune_notation.h"
#include "kit/zone_names_file.h"

namespace pp::kit {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// A TOML list of already formatted items.
std::string List(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out + "]";
}

// The writer takes an all-zero array as an unused field and leaves its key out of the TOML.
template <typename T>
bool AllZero(const T& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0; });
}

Status WriteText(const fs::path& path, const std::string& text) {
  return CreateFileBytes(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Writes two files: the colour numbers at folder/relative and the preview under folder/preview.
// Only the preview's folders are made here, so the folder of relative itself must exist already.
Status WritePicture(const fs::path& folder, const std::string& relative, const Picture& picture,
                    const ColourTable& table) {
  auto png = ColourNumberPng(picture, table);
  if (!png) return Error{relative + ": " + png.error()};
  if (auto s = CreateFileBytes(folder / relative, *png); !s) return s;
  const fs::path preview = folder / "preview" / relative;
  std::error_code ec;
  fs::create_directories(preview.parent_path(), ec);
  // The preview is twice as wide as the picture with the same number of lines, so 160 by 100
  // becomes 320 by 100.
  auto shown = EncodeRgbPng(picture.width() * 2, picture.lines, EgaPreviewRgb(picture, table));
  if (!shown) return Error{relative + ": " + shown.error()};
  return CreateFileBytes(preview, *shown);
}

// One episode's tables on their way to source form. It keeps a reference to the EpisodeFiles,
// which must outlive it, and table_ has to be set between construction and WritePictures.
class EpisodeWriter {
 public:
  // Each count reaches to the last record in use, not the number of records in use: if only states
  // 0 and 14 hold data, states_ is 15 and the empty ones between are written too, which keeps
  // every later record at its number.
  EpisodeWriter(const EpisodeFiles& files, int episode, std::string_view zone_names)
      : files_(files), episode_(episode) {
    const World& w = files.world;
    for (int z = kFirstObjectZone; z < kZoneCount; ++z) {
      std::string name = SourceZoneName(zone_names, episode, z);
      object_names_[static_cast<std::size_t>(z)] =
          name.empty() ? "object" + std::to_string(z) : std::move(name);
    }
    for (int p = 0; p < kPersonCount; ++p) {
      // Persons are numbered from 1 but stored from 0, so record p belongs to person p + 1.
      if (w.persons[p] != PersonRecord{}) persons_ = p + 1;
    }
    // Persons named by the tables are written, so that names can stand for them.
    auto note_person = [this](int p) {
      // Zero means no person, and a number past kPersonCount has no record to write; both are
      // passed over here and stay plain numbers in the output.
      if (p >= 1 && p <= kPersonCount) persons_ = std::max(persons_, p);
    };
    for (const StateRecord& s : w.states) {
      for (const auto* updates : {&s.choiceUpdatesMet, &s.choiceUpdatesFailed}) {
        for (const auto& choice : *updates) {
          for (const PersonUpdate& u : choice) note_person(u.person);
        }
      }
    }
    // Zone 6 is the one zone whose items are person numbers; ZoneFields writes them as such.
    for (std::uint8_t p : w.zones[6].zoneItems) note_person(p);
    for (int s = 0; s < kStateCount; ++s) {
      if (w.states[s] != StateRecord{}) states_ = s + 1;
    }
    for (int a = 0; a < kAnimationCount; ++a) {
      if (w.animations[a] != AnimationRecord{}) animations_ = a + 1;
    }
    for (int z = 7; z < kZoneCount; ++z) {
      // Objects start at zone 7, so a last used zone of 9 gives 3 objects, zones 7 to 9.
      if (w.zones[z] != ZoneRecord{}) objects_ = z - 6;
    }
  }

  // In TOML a key belongs to the last header above it, so each section must be finished before the
  // next header is added.
  std::string EpisodeToml() const {
    const World& w = files_.world;
    std::string out = "# Unpacked from the data files of episode " + std::to_string(episode_) +
                      ".\n\n[presentation]\nbackground = \"bg.png\"\ncorner = \"corner.png\"\n";
    out += "\n[pictures]\n";
    for (const auto& [n, picture] : files_.pictures) {
      // Picture numbers up to persons_ are portraits, named in the [[person]] entries below
      // instead of here.
      if (n <= persons_) continue;
      out += "picture" + std::to_string(n) + " = { file = \"picture" + std::to_string(n) +
             ".png\", number = " + std::to_string(n) + " }\n";
    }
    out += "\n[zones]\n";
    for (int z = 0; z < 7; ++z) {
      // A fixed zone has its own key and can be left out when empty. The objects below cannot: an
      // [[object]] entry carries no number, only its place in the order, so empty ones before the
      // last used one are written as well.
      if (w.zones[z] == ZoneRecord{}) continue;
      out += std::string(kFixedZoneKeys[z]) + " = " + Zone(z) + "\n";
    }
    for (int z = 7; z < 7 + objects_; ++z) {
      out += "\n[[object]]\nname = " + Quote(object_names_[static_cast<std::size_t>(z)]) + "\n" +
             ZoneFields(z, "\n");
    }
    for (int p = 1; p <= persons_; ++p) {
      const PersonRecord& r = w.persons[p - 1];
      out += "\n[[person]]\nname = \"person" + std::to_string(p) + "\"\n";
      if (files_.pictures.contains(p))
        out += "portrait = \"person" + std::to_string(p) + ".png\"\n";
      // State 0 is a real state, so a first state of 0 is still written as "state0" whenever the
      // episode has states; it is left out only when there are none.
      if (r.firstState != 0 || states_ > 0) out += "first = " + StateRef(r.firstState) + "\n";
      if (r.met != 0) out += "met = " + std::to_string(r.met) + "\n";
      if (r.step != 0) out += "step = " + std::to_string(r.step) + "\n";
      if (r.reserved3 != 0) out += "reserved = [" + std::to_string(r.reserved3) + "]\n";
    }
    for (int a = 0; a < animations_; ++a) {
      const AnimationRecord& r = w.animations[a];
      // Animation numbers start at 50, so record 0 is animation50, the same number PictureRef
      // looks for.
      out += "\n[[animation]]\nname = \"animation" + std::to_string(a + 50) + "\"\n";
      // Frames past the count, or a count past 5, need the raw count and all five frames.
      int frames = std::min<int>(r.frameCount, 5);
      // A count of 7 writes frame_count = 7 and five frames. A count of 2 with data left in the
      // fourth frame writes frame_count = 2 and five frames. A count of 2 with only zeros after it
      // writes just two frames.
      bool raw = r.frameCount > 5;
      for (int f = frames; f < 5; ++f) {
        raw |= r.framePictures[f] != 0 || r.frameX[f] != 0 || r.frameY[f] != 0;
      }
      if (raw) {
        frames = 5;
        out += "frame_count = " + std::to_string(r.frameCount) + "\n";
      }
      out += "frames = [";
      for (int f = 0; f < frames; ++f) {
        // A frame refers to a picture, never to another animation, hence the false: a number from
        // 50 up is not turned into an animation's name here.
        out += std::string(f ? ", " : "") + "{ picture = " + PictureRef(r.framePictures[f], false) +
               ", at = [" + std::to_string(r.frameX[f]) + ", " + std::to_string(r.frameY[f]) +
               "] }";
      }
      out += "]\n";
      if (r.reserved1 != 0 || r.reserved7 != 0) {
        out += "reserved = [" + std::to_string(r.reserved1) + ", " + std::to_string(r.reserved7) +
               "]\n";
      }
    }
    for (int s = 0; s < states_; ++s) out += State(s);
    return out;
  }

  // The folder root/dir must exist before this is called. Writing ends at the first picture that
  // fails, and that error is returned.
  Status WritePictures(const fs::path& root, const std::string& dir) const {
    const ColourTable& table = table_;
    const auto background = files_.presentation.find(1);
    const auto corner = files_.presentation.find(2);
    // In the presentation bank picture 1 is the background and picture 2 the corner; EpisodeToml
    // names both files unconditionally, so an episode without them is refused before any picture
    // is written.
    if (background == files_.presentation.end() || corner == files_.presentation.end()) {
      return Error{dir + ": the presentation bank needs pictures 1 and 2"};
    }
    Status s = WritePicture(root, dir + "/bg.png", background->second, table);
    if (s) s = WritePicture(root, dir + "/corner.png", corner->second, table);
    for (const auto& [n, picture] : files_.pictures) {
      if (!s) break;
      // The same split at persons_ as in EpisodeToml; change both together, or the TOML will name
      // files that are not there.
      const std::string name = (n <= persons_ ? "person" : "picture") + std::to_string(n);
      s = WritePicture(root, dir + "/" + name + ".png", picture, table);
    }
    return s;
  }

  // The colours the pictures are shown in. All zero until UnpackStory sets it; the TOML does not
  // depend on it.
  ColourTable table_{};

 private:
  // With 15 states written, 14 becomes "state14" while 15 stays the bare number 15, since no entry
  // defines that name.
  std::string StateRef(int s) const {
    return s < states_ ? Quote("state" + std::to_string(s)) : std::to_string(s);
  }

  // Texts count from 1, so 0 and anything past the last text stay numbers.
  std::string TextRef(int t) const {
    return t >= 1 && t <= static_cast<int>(files_.texts.size()) ? Quote("text" + std::to_string(t))
                                                                : std::to_string(t);
  }

  std::string PersonRef(int p) const {
    return p >= 1 && p <= persons_ ? Quote("person" + std::to_string(p)) : std::to_string(p);
  }

  // The order of the tests settles numbers that could mean two things: a person's number wins
  // first, then an animation's where one is allowed, and only then a picture of that number. A
  // number that fits none is written bare.
  std::string PictureRef(int n, bool allow_animation) const {
    if (n >= 1 && n <= persons_) return PersonRef(n);
    if (allow_animation && n >= 50 && n < 50 + animations_) {
      return Quote("animation" + std::to_string(n));
    }
    if (files_.pictures.contains(n)) return Quote("picture" + std::to_string(n));
    return std::to_string(n);
  }

  // Flags 10 to 14 are "live:" and 15 to 19 "looked:" for the same five zones, 7 to 11: flag 12
  // and flag 17 both lead to zone 9. If that object is not written, the name falls back to flagN.
  std::string FlagName(int f) const {
    if (f == 0) return "meet-used";
    if (f >= 10 && f <= 19) {
      const int zone = f <= 14 ? f - 3 : f - 8;
      if (zone - 6 <= objects_) {
        return (f <= 14 ? "live:" : "looked:") + object_names_[static_cast<std::size_t>(zone)];
      }
    }
    return "flag" + std::to_string(f);
  }

  // The place of a condition among the five is kept: zeros between others become empty strings and
  // only those at the end are dropped. The bytes 3, 0, 21, 0, 0 give ["flag3", "", "flag21"].
  std::string Conditions(const std::array<std::uint8_t, 5>& bytes) const {
    std::vector<std::string> items;
    for (std::uint8_t b : bytes) items.push_back(b == 0 ? "\"\"" : Quote(FlagName(b)));
    while (!items.empty() && items.back() == "\"\"") items.pop_back();
    return List(items);
  }

  // A byte below 50 is written with a plus, one from 50 up with a minus and 50 taken off: 21 gives
  // "+flag21" and 71 gives "-flag21". Flag 0 can only come up as 50, "-meet-used", because a byte
  // of 0 is an empty slot.
  std::string Effects(const std::array<std::uint8_t, 5>& bytes) const {
    std::vector<std::string> items;
    for (std::uint8_t b : bytes) {
      items.push_back(b == 0   ? "\"\""
                      : b < 50 ? Quote("+" + FlagName(b))
                               : Quote("-" + FlagName(b - 50)));
    }
    while (!items.empty() && items.back() == "\"\"") items.pop_back();
    return List(items);
  }

  std::string Updates(const std::array<PersonUpdate, 4>& updates) const {
    std::vector<std::string> items;
    for (const PersonUpdate& u : updates) {
      std::string item = "{ person = " + PersonRef(u.person) + ", ";
      const int p = u.person;
      // A step counts from 1 at the person's first state: with first state 10, step 5 means state
      // 14. The -1 stands for a person without a written record, where no state can be worked out.
      const int target =
          p >= 1 && p <= persons_ ? files_.world.persons[p - 1].firstState + u.step - 1 : -1;
      // The two special steps are tested before the target, since step 0 would otherwise come out
      // as the state before the first one. A step that leads past the written states keeps its raw
      // number.
      if (u.step == 0) {
        item += "step = \"silent\"";
      } else if (u.step == kStepEnd) {
        item += "step = \"end\"";
      } else if (p >= 1 && p <= persons_ && target >= 0 && target < states_) {
        item += "state = " + StateRef(target);
      } else {
        item += "step = " + std::to_string(u.step);
      }
      items.push_back(item + " }");
    }
    while (!items.empty() && updates[items.size() - 1] == PersonUpdate{}) items.pop_back();
    return List(items);
  }

  // The separator also chooses the form: a newline ends every field with a line break, for an
  // [[object]] entry, while ", " goes only between fields, for an inline table.
  std::string ZoneFields(int z, const std::string& separator) const {
    const ZoneRecord& r = files_.world.zones[z];
    // The edges are inclusive on a screen of 320 by 200. A rectangle outside it, or with its edges
    // in the wrong order, goes under the key unchecked_rect with its numbers unchanged.
    const bool on_screen = r.zoneLeft >= 0 && r.zoneLeft <= r.zoneRight && r.zoneRight <= 319 &&
                           r.zoneTop >= 0 && r.zoneTop <= r.zoneBottom && r.zoneBottom <= 199;
    std::vector<std::string> fields;
    fields.push_back(std::string(on_screen ? "rect" : "unchecked_rect") + " = [" +
                     std::to_string(r.zoneLeft) + ", " + std::to_string(r.zoneTop) + ", " +
                     std::to_string(r.zoneRight) + ", " + std::to_string(r.zoneBottom) + "]");
    // An object gets a named text or picture only when its first item is the sole one set; with
    // more set, all five are written raw so that none is lost.
    const bool rest_zero =
        r.zoneItems[1] == 0 && r.zoneItems[2] == 0 && r.zoneItems[3] == 0 && r.zoneItems[4] == 0;
    if (z == 6) {
      std::vector<std::string> persons;
      for (std::uint8_t p : r.zoneItems) persons.push_back(p == 0 ? "0" : PersonRef(p));
      while (!persons.empty() && persons.back() == "0") persons.pop_back();
      if (!persons.empty()) fields.push_back("persons = " + List(persons));
    } else if (z >= 7 && rest_zero && r.zoneItems[0] != 0) {
      // In episode 6 an object's item is the number of a text, in the other episodes that of a
      // picture.
      fields.push_back(episode_ == 6 ? "text = " + TextRef(r.zoneItems[0])
                                     : "picture = " + PictureRef(r.zoneItems[0], false));
    } else if (!AllZero(r.zoneItems)) {
      std::vector<std::string> items;
      for (std::uint8_t b : r.zoneItems) items.push_back(std::to_string(b));
      fields.push_back("items = " + List(items));
    }
    if (r.reserved13 != 0) fields.push_back("reserved = [" + std::to_string(r.reserved13) + "]");
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      out += (separator == "\n" || i == 0 ? "" : separator) + fields[i] +
             (separator == "\n" ? "\n" : "");
    }
    return out;
  }

  std::string Zone(int z) const { return "{ " + ZoneFields(z, ", ") + " }"; }

  // Keys whose value is zero are left out, and a position is written when either of its
  // coordinates is set.
  std::string State(int s) const {
    const StateRecord& r = files_.world.states[s];
    std::string out = "\n[[state]]\nname = \"state" + std::to_string(s) + "\"\n";
    if (!AllZero(r.conditions)) out += "if = " + Conditions(r.conditions) + "\n";
    if (r.metText != 0) out += "text = " + TextRef(r.metText) + "\n";
    if (r.metPicture != 0) out += "picture = " + PictureRef(r.metPicture, true) + "\n";
    if (r.metX != 0 || r.metY != 0) {
      out += "at = [" + std::to_string(r.metX) + ", " + std::to_string(r.metY) + "]\n";
    }
    if (r.failText != 0) out += "fail_text = " + TextRef(r.failText) + "\n";
    if (r.failPicture != 0) out += "fail_picture = " + PictureRef(r.failPicture, true) + "\n";
    if (r.failX != 0 || r.failY != 0) {
      out += "fail_at = [" + std::to_string(r.failX) + ", " + std::to_string(r.failY) + "]\n";
    }
    if (!AllZero(r.effects)) out += "effects = " + Effects(r.effects) + "\n";
    // The five reserved values share one list and are told apart only by their order, so one that
    // is set brings all five with it.
    if (r.reserved5 || r.reserved23 || r.reserved27 || r.reserved43 || r.reserved107) {
      out += "reserved = " +
             List({std::to_string(r.reserved5), std::to_string(r.reserved23),
                   std::to_string(r.reserved27), std::to_string(r.reserved43),
                   std::to_string(r.reserved107)}) +
             "\n";
    }
    // Counts up to the last choice in use. If only the third holds data, all three headers are
    // written, the first two without keys, so that it stays the third.
    int choices = 0;
    for (int c = 0; c < 3; ++c) {
      const bool empty = r.choiceTexts[c] == 0 && AllZero(r.choiceConditions[c]) &&
                         r.choiceUpdatesMet[c] == std::array<PersonUpdate, 4>{} &&
                         r.choiceUpdatesFailed[c] == std::array<PersonUpdate, 4>{} &&
                         AllZero(r.choiceEffects[c]);
      if (!empty) choices = c + 1;
    }
    for (int c = 0; c < choices; ++c) {
      // TOML attaches this entry to the latest [[state]], so the choices must follow their own
      // state directly.
      out += "\n[[state.choice]]\n";
      if (r.choiceTexts[c] != 0) out += "text = " + TextRef(r.choiceTexts[c]) + "\n";
      if (!AllZero(r.choiceConditions[c])) {
        out += "if = " + Conditions(r.choiceConditions[c]) + "\n";
      }
      if (r.choiceUpdatesMet[c] != std::array<PersonUpdate, 4>{}) {
        out += "then = " + Updates(r.choiceUpdatesMet[c]) + "\n";
      }
      if (r.choiceUpdatesFailed[c] != std::array<PersonUpdate, 4>{}) {
        out += "else = " + Updates(r.choiceUpdatesFailed[c]) + "\n";
      }
      if (!AllZero(r.choiceEffects[c])) out += "effects = " + Effects(r.choiceEffects[c]) + "\n";
    }
    return out;
  }

  const EpisodeFiles& files_;
  int episode_;
  int persons_ = 0;
  int states_ = 0;
  int animations_ = 0;
  int objects_ = 0;
  // By zone number: the source's name zones.txt kept, else objectN.
  std::array<std::string, kZoneCount> object_names_;
};

std::string ColoursToml(const StoryFolder& story) {
  std::string out = "# The five colour files: for each colour number, its pair [first, second].\n";
  for (const auto& [letter, file] : story.colour_files) {
    out += "\n[" + std::string(1, letter) + "]\n";
    for (int set = 0; set < 2; ++set) {
      out += "set" + std::to_string(set) + " = [";
      for (int k = 0; k < 16; ++k) {
        const ColourPair& pair = file.tables[set][k];
        // The break after eight pairs indents by the width of "set0 = [", which lines up the two
        // rows.
        out += std::string(k == 0   ? ""
                           : k == 8 ? ",\n        "
                                    : ", ") +
               "[" + std::to_string(pair.first) + ", " + std::to_string(pair.second) + "]";
      }
      out += "]\n";
    }
  }
  return out;
}

// `name = "..."` for a story with a name, as a TOML basic string; nothing for one without.
std::string NameLine(const std::string& name) {
  if (name.empty()) return {};
  std::string quoted;
  for (const char c : name) {
    // Quotes and backslashes would end or alter a TOML basic string, so each gets a backslash
    // before it.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return "name = \"" + quoted + "\"\n";
}

// Numbers start at 1, so "text" with 3 gives text1, text2 and text3, the names TextRef uses.
std::vector<std::string> Numbered(const std::string& stem, std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

}  // namespace

// The status s carries the first error through: every later step runs only while it is good, so
// files written before a failure stay in the folder.
Status UnpackStory(const StoryFolder& story, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Error{folder.string() + ": " + ec.message()};
  Status s = WriteText(folder / "story.toml",
                       "# Unpacked from a data folder; flags are named by number (flagN).\n" +
                           NameLine(story.name) + "title = \"title.png\"\n");
  if (s) {
    s = WriteText(
        folder / "common.txt",
        WriteTextSource("The common texts 1 to 11.", Numbered("common", story.common_texts.size()),
                        story.common_texts));
  }
  if (s) s = WriteText(folder / "colours.toml", ColoursToml(story));
  const char ega_letter = AdapterOf(AdapterKind::kEga).letter;
  // A story without an EGA colour file still needs a table to show its pictures in, so the
  // identity file takes its place.
  const ColourFile ega = story.colour_files.contains(ega_letter) ? story.colour_files.at(ega_letter)
                                                                 : IdentityColourFile();
  if (s) s = WritePicture(folder, "title.png", story.title, ega.tables[0]);
  // An episode's number is its index in the list, so the folders start at episode0.
  for (std::size_t e = 0; s && e < story.episodes.size(); ++e) {
    const EpisodeFiles& files = story.episodes[e];
    const int episode = static_cast<int>(e);
    const std::string dir = "episode" + std::to_string(episode);
    fs::create_directories(folder / dir, ec);
    if (ec) return Error{(folder / dir).string() + ": " + ec.message()};
    EpisodeWriter writer(files, episode, story.zone_names);
    // Each colour file holds two tables, and the episode's colour set picks one; it must be in
    // place before WritePictures.
    writer.table_ = ega.tables[static_cast<std::size_t>(EpisodeColourSet(episode))];
    s = WriteText(folder / dir / "episode.toml", writer.EpisodeToml());
    if (s) {
      s = WriteText(folder / dir / "texts.txt",
                    WriteTextSource("The texts of episode " + std::to_string(episode) + ".",
                                    Numbered("text", files.texts.size()), files.texts));
    }
    if (s) s = WriteText(folder / dir / "tune.txt", TuneNotation(files.tune));
    if (s) s = writer.WritePictures(folder, dir);
  }
  return s;
}

}  // namespace pp::kit
