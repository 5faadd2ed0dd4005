#include "kit/story_compiler.h"

// Parse failures come back as values; the shared library is built with exceptions, so the parser
// comes from the header here.
#undef TOML_SHARED_LIB
#define TOML_SHARED_LIB 0
#undef TOML_HEADER_ONLY
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "kit/file_io.h"
#include "kit/picture_bank.h"
#include "kit/picture_converter.h"
#include "kit/png_image.h"
#include "kit/text_markup.h"
#include "kit/tune_notation.h"
#include "kit/world_file.h"

namespace pp::kit {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstKeptFlag = 20;
constexpr int kLastSettableFlag = 49;
constexpr int kFirstLocalFlag = 1;
constexpr int kLastFreeLocalFlag = 9;
constexpr int kLastDirectPicture = 49;
constexpr int kFirstAnimation = 50;
constexpr int kMaxObjects = 5;
constexpr int kFirstObjectZone = 7;
constexpr int kMeetZone = 6;

// A TOML integer that fits in a byte: the raw value any reference may be given as.
std::optional<std::uint8_t> RawByte(const toml::node& n) {
  if (!n.is_integer()) return std::nullopt;
  const auto v = n.as_integer()->get();
  if (v < 0 || v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(v);
}
constexpr int kTextStoreSize = 8000;
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kWindowLines = 144;
constexpr int kTextWindowLines = 56;
// Portraits are drawn at (8, 144).
constexpr int kPortraitWidth = kScreenWidth - 8;
constexpr int kStepSilent = 0;
constexpr int kStepEnd = 99;

constexpr const char* kFixedZoneKeys[7] = {
    "previous-choice", "next-choice", "previous-person", "next-person", "talk", "confirm", "meet"};

int Line(const toml::node& n) {
  return static_cast<int>(n.source().begin.line);
}

std::string ToString(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A file of the sources, for messages.
struct Where {
  std::string file;
  Error At(int line, const std::string& message) const {
    return Error{file + ":" + std::to_string(line) + ": " + message};
  }
  Error At(const toml::node& n, const std::string& message) const { return At(Line(n), message); }
  std::string Place(const toml::node& n) const { return file + ":" + std::to_string(Line(n)); }
};

Result<toml::table> ParseToml(const fs::path& path, const std::string& shown) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return Error{shown + ": " + bytes.error()};
  const std::string text = ToString(*bytes);
  toml::parse_result parsed = toml::parse(text, shown);
  if (!parsed) {
    return Error{shown + ":" + std::to_string(parsed.error().source().begin.line) + ": " +
                 std::string(parsed.error().description())};
  }
  return std::move(parsed).table();
}

Status CheckKeys(const toml::table& table, std::initializer_list<std::string_view> allowed,
                 const Where& where) {
  for (auto&& [key, value] : table) {
    if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end()) {
      return where.At(value, "unknown key '" + std::string(key.str()) + "'");
    }
  }
  return Ok();
}

Result<std::optional<std::string>> GetString(const toml::table& t, std::string_view key,
                                             const Where& where) {
  const toml::node* n = t.get(key);
  if (n == nullptr) return std::optional<std::string>();
  if (!n->is_string()) return where.At(*n, "'" + std::string(key) + "' is a string");
  return std::optional<std::string>(n->as_string()->get());
}

Result<std::optional<int>> GetInt(const toml::table& t, std::string_view key, int low, int high,
                                  const Where& where) {
  const toml::node* n = t.get(key);
  if (n == nullptr) return std::optional<int>();
  if (!n->is_integer() || n->as_integer()->get() < low || n->as_integer()->get() > high) {
    return where.At(*n, "'" + std::string(key) + "' is a whole number from " + std::to_string(low) +
                            " to " + std::to_string(high));
  }
  return std::optional<int>(static_cast<int>(n->as_integer()->get()));
}

Result<bool> GetBool(const toml::table& t, std::string_view key, bool fallback,
                     const Where& where) {
  const toml::node* n = t.get(key);
  if (n == nullptr) return fallback;
  if (!n->is_boolean()) return where.At(*n, "'" + std::string(key) + "' is true or false");
  return n->as_boolean()->get();
}

// The array under key (empty when absent), at most max entries.
Result<std::vector<const toml::node*>> GetArray(const toml::table& t, std::string_view key,
                                                std::size_t max, const std::string& what,
                                                const Where& where) {
  std::vector<const toml::node*> out;
  const toml::node* n = t.get(key);
  if (n == nullptr) return out;
  const toml::array* a = n->as_array();
  if (a == nullptr) return where.At(*n, "'" + std::string(key) + "' is a list");
  for (const toml::node& e : *a) {
    if (out.size() == max) {
      return where.At(e, "at most " + std::to_string(max) + " " + what + ", this is one more");
    }
    out.push_back(&e);
  }
  return out;
}

bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

// Names of one kind, numbered as they are declared.
Status AddName(std::map<std::string, int>& names, const std::string& name, int number,
               const toml::node& at, const std::string& kind, const Where& where) {
  if (!ValidName(name)) {
    return where.At(at, "a " + kind + " name is letters, digits, '-' and '_', not '" + name + "'");
  }
  if (!names.emplace(name, number).second) {
    return where.At(at, "there is already a " + kind + " named '" + name + "'");
  }
  return Ok();
}

Result<std::array<std::int16_t, 2>> GetPoint(const toml::table& t, std::string_view key,
                                             const Where& where) {
  std::array<std::int16_t, 2> point{};
  const toml::node* n = t.get(key);
  if (n == nullptr) return point;
  const toml::array* a = n->as_array();
  if (a == nullptr || a->size() != 2 || !(*a)[0].is_integer() || !(*a)[1].is_integer()) {
    return where.At(*n, "'" + std::string(key) + "' is [x, y]");
  }
  for (int i = 0; i < 2; ++i) {
    const auto v = (*a)[static_cast<std::size_t>(i)].as_integer()->get();
    if (v < -32768 || v > 32767) return where.At(*n, "a position is -32768 to 32767");
    point[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v);
  }
  return point;
}

// Up to count raw bytes under key.
template <std::size_t N>
Status GetBytes(const toml::table& t, std::string_view key, std::array<std::uint8_t, N>& out,
                const Where& where) {
  auto list = GetArray(t, key, N, "bytes", where);
  if (!list) return Error{list.error()};
  for (std::size_t i = 0; i < list->size(); ++i) {
    const toml::node& e = *(*list)[i];
    const std::optional<std::uint8_t> byte = RawByte(e);
    if (!byte) return where.At(e, "a byte is 0 to 255");
    out[i] = *byte;
  }
  return Ok();
}

struct PictureJob {
  fs::path path;
  std::string shown;
  bool dither = false;
  int line = 0;
  // 0: any size; otherwise the size limits for where the picture goes.
  int exact_width = 0;
  int exact_height = 0;
  int max_width = kScreenWidth;
  int max_height = kScreenHeight;
};

struct Converter {
  const CompileOptions& options;
  CompiledStory& out;
  int done = 0;
  int total = 0;

  Result<Picture> Convert(const PictureJob& job, const Where& where, const ColourTable& table) {
    if (options.progress) options.progress(done, total);
    ++done;
    auto bytes = ReadFileBytes(job.path);
    if (!bytes) return where.At(job.line, job.shown + ": " + bytes.error());
    auto image = DecodePng(*bytes);
    if (!image) return where.At(job.line, job.shown + ": " + image.error());
    auto conversion = ConvertImage(*image, table, job.dither);
    if (!conversion) return where.At(job.line, job.shown + ": " + conversion.error());
    const Picture& p = conversion->picture;
    const std::string size = std::to_string(p.width()) + " x " + std::to_string(p.lines);
    if (job.exact_width != 0 && (p.width() != job.exact_width || p.lines != job.exact_height)) {
      return where.At(job.line, job.shown + ": this picture must be " +
                                    std::to_string(job.exact_width) + " x " +
                                    std::to_string(job.exact_height) + ", not " + size);
    }
    if (p.width() > job.max_width || p.lines > job.max_height) {
      return where.At(job.line, job.shown + ": this picture may be at most " +
                                    std::to_string(job.max_width) + " x " +
                                    std::to_string(job.max_height) + ", not " + size);
    }
    if (conversion->inexact_segments > 0) {
      char rms[32];
      std::snprintf(rms, sizeof rms, "%.1f", conversion->rms_error);
      out.notes.push_back(job.shown + ": " + std::to_string(conversion->inexact_segments) + " of " +
                          std::to_string(conversion->segments) +
                          " line segments approximated, RMS error " + rms);
    }
    out.previews.push_back(PicturePreview{job.shown, p, table});
    return p;
  }
};

struct Story {
  fs::path root;
  Where where{"story.toml"};
  std::map<std::string, int> kept_flags;
  ColourFile ega;
};

struct PictureEntry {
  std::string file;
  std::optional<int> number;
  bool dither = false;
  const toml::node* node = nullptr;
};

class EpisodeCompiler {
 public:
  EpisodeCompiler(const Story& story, int episode, Converter& converter)
      : story_(story), episode_(episode), converter_(converter) {
    dir_ = "episode" + std::to_string(episode);
    where_ = Where{dir_ + "/episode.toml"};
    table_ = story.ega.tables[static_cast<std::size_t>(EpisodeColourSet(episode))];
  }

  Status Compile(EpisodeFiles& files, EpisodeNames& names, int common_bytes) {
    auto parsed = ParseToml(story_.root / dir_ / "episode.toml", where_.file);
    if (!parsed) return Error{parsed.error()};
    const toml::table& t = *parsed;
    names.world_place = where_.file;
    Status s = CheckKeys(t,
                         {"local_flags", "texts", "tune", "dither", "presentation", "pictures",
                          "animation", "zones", "object", "person", "state"},
                         where_);
    if (s) s = DeclareNames(t, names);
    if (s) s = CompileTexts(t, files, names, common_bytes);
    if (s) s = NumberPictures(t, names);
    if (s) s = ConvertPictures(t, files);
    if (s) s = CompileAnimations(files.world, names);
    if (s) s = CompileZones(t, files.world, names);
    if (s) s = CompilePersons(files.world);
    if (s) s = CompileStates(files.world);
    if (s) s = CheckWorldSize(files.world);
    if (s) s = CompileEpisodeTune(t, files);
    return s;
  }

 private:
  Status DeclareNames(const toml::table& t, EpisodeNames& names) {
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
    auto objects = GetArray(t, "object", kMaxObjects, "object zones", where_);
    if (!objects) return Error{objects.error()};
    for (std::size_t i = 0; i < objects->size(); ++i) {
      const toml::table* o = (*objects)[i]->as_table();
      if (o == nullptr) return where_.At(*(*objects)[i], "an object is a table");
      object_tables_.push_back(o);
      auto name = GetString(*o, "name", where_);
      if (!name) return Error{name.error()};
      const int zone = kFirstObjectZone + static_cast<int>(i);
      const std::string n = name->value_or("object" + std::to_string(zone));
      if (auto s = AddName(objects_, n, zone, *o, "object zone", where_); !s) return s;
      names.zones[static_cast<std::size_t>(zone)] = {n, where_.Place(*o)};
    }
    for (int z = 0; z < kFirstObjectZone; ++z) {
      names.zones[static_cast<std::size_t>(z)] = {kFixedZoneKeys[z], where_.file};
    }
    for (int z = kFirstObjectZone + static_cast<int>(objects->size()); z < kZoneCount; ++z) {
      names.zones[static_cast<std::size_t>(z)] = {"object" + std::to_string(z), where_.file};
    }
    for (int f = 0; f < 256; ++f) {
      std::string fixed = FixedFlagName(f, names.zones);
      names.flags[static_cast<std::size_t>(f)] = fixed.empty() ? "flag" + std::to_string(f) : fixed;
    }
    for (const auto& [name, number] : story_.kept_flags) names.flags[number] = name;
    for (const auto& [name, number] : local_flags_) names.flags[number] = name;

    auto persons = GetArray(t, "person", kPersonCount, "persons", where_);
    if (!persons) return Error{persons.error()};
    for (std::size_t i = 0; i < persons->size(); ++i) {
      const toml::table* p = (*persons)[i]->as_table();
      if (p == nullptr) return where_.At(*(*persons)[i], "a person is a table");
      person_tables_.push_back(p);
      const int number = static_cast<int>(i) + 1;
      auto name = GetString(*p, "name", where_);
      if (!name) return Error{name.error()};
      const std::string n = name->value_or("person" + std::to_string(number));
      if (auto s = AddName(persons_, n, number, *p, "person", where_); !s) return s;
      names.persons[static_cast<std::size_t>(number)] = {n, where_.Place(*p)};
    }
    auto states = GetArray(t, "state", kStateCount, "states", where_);
    if (!states) return Error{states.error()};
    for (std::size_t i = 0; i < states->size(); ++i) {
      const toml::table* st = (*states)[i]->as_table();
      if (st == nullptr) return where_.At(*(*states)[i], "a state is a table");
      state_tables_.push_back(st);
      auto name = GetString(*st, "name", where_);
      if (!name) return Error{name.error()};
      const std::string n = name->value_or("state" + std::to_string(i));
      if (auto s = AddName(states_, n, static_cast<int>(i), *st, "state", where_); !s) return s;
      names.states[i] = {n, where_.Place(*st)};
    }
    for (std::size_t i = states->size(); i < kStateCount; ++i) {
      names.states[i] = {"state" + std::to_string(i), where_.file};
    }
    auto animations = GetArray(t, "animation", kAnimationCount, "animations", where_);
    if (!animations) return Error{animations.error()};
    for (std::size_t i = 0; i < animations->size(); ++i) {
      const toml::table* a = (*animations)[i]->as_table();
      if (a == nullptr) return where_.At(*(*animations)[i], "an animation is a table");
      animation_tables_.push_back(a);
      const int number = kFirstAnimation + static_cast<int>(i);
      auto name = GetString(*a, "name", where_);
      if (!name) return Error{name.error()};
      const std::string n = name->value_or("animation" + std::to_string(number));
      if (auto s = AddName(animations_, n, number, *a, "animation", where_); !s) return s;
      names.animations[i] = {n, where_.Place(*a)};
    }
    for (std::size_t i = animations->size(); i < kAnimationCount; ++i) {
      names.animations[i] = {"animation" + std::to_string(i + kFirstAnimation), where_.file};
    }
    return Ok();
  }

  Status CompileTexts(const toml::table& t, EpisodeFiles& files, EpisodeNames& names,
                      int common_bytes) {
    auto file = GetString(t, "texts", where_);
    if (!file) return Error{file.error()};
    const std::string shown = dir_ + "/" + file->value_or("texts.txt");
    auto bytes = ReadFileBytes(story_.root / shown);
    if (!bytes) return Error{shown + ": " + bytes.error()};
    auto texts = ParseTextSource(ToString(*bytes), shown);
    if (!texts) return Error{texts.error()};
    const Where where{shown};
    const std::size_t max_texts = TextFileMaxTexts(TextFileKind::kEpisode);
    const std::size_t limit = TextFileLimit(TextFileKind::kEpisode);
    std::size_t size = 0;
    for (const SourceText& text : *texts) {
      if (files.texts.size() == max_texts) {
        return where.At(text.line, "an episode holds at most " + std::to_string(max_texts) +
                                       " texts, this is one more");
      }
      size += text.bytes.size() + 1;
      if (size > limit) {
        return where.At(text.line, "the texts pass the " + std::to_string(limit) +
                                       " bytes an episode's text file may hold, here");
      }
      if (common_bytes + 1 + static_cast<int>(size) > kTextStoreSize) {
        return where.At(text.line, "with the common texts, the texts pass the " +
                                       std::to_string(kTextStoreSize) + "-byte text store, here");
      }
      files.texts.push_back(text.bytes);
      texts_[text.name] = static_cast<int>(files.texts.size());
      names.texts.push_back({text.name, shown + ":" + std::to_string(text.line)});
    }
    return Ok();
  }

  Status NumberPictures(const toml::table& t, EpisodeNames& names) {
    auto dither = GetBool(t, "dither", false, where_);
    if (!dither) return Error{dither.error()};
    episode_dither_ = *dither;
    const toml::node* pn = t.get("pictures");
    std::map<std::string, PictureEntry> entries;
    if (pn != nullptr) {
      const toml::table* pictures = pn->as_table();
      if (pictures == nullptr) return where_.At(*pn, "'pictures' is a table of name = \"file\"");
      for (auto&& [key, value] : *pictures) {
        PictureEntry entry;
        entry.node = &value;
        entry.dither = episode_dither_;
        if (value.is_string()) {
          entry.file = value.as_string()->get();
        } else if (const toml::table* e = value.as_table()) {
          if (auto s = CheckKeys(*e, {"file", "number", "dither"}, where_); !s) return s;
          auto file = GetString(*e, "file", where_);
          if (!file) return Error{file.error()};
          if (!file->has_value()) return where_.At(value, "a picture needs its 'file'");
          entry.file = **file;
          auto number = GetInt(*e, "number", 1, kBankPictures, where_);
          if (!number) return Error{number.error()};
          entry.number = *number;
          auto own_dither = GetBool(*e, "dither", episode_dither_, where_);
          if (!own_dither) return Error{own_dither.error()};
          entry.dither = *own_dither;
        } else {
          return where_.At(value, "a picture is \"file\" or { file = ..., number = ... }");
        }
        const std::string name(key.str());
        if (!ValidName(name)) return where_.At(value, "'" + name + "' is no valid picture name");
        if (animations_.contains(name)) {
          return where_.At(value, "'" + name + "' is already an animation");
        }
        entries[name] = entry;
      }
    }

    std::set<int> taken;
    for (std::size_t i = 0; i < person_tables_.size(); ++i) taken.insert(static_cast<int>(i) + 1);
    for (const auto& [name, entry] : entries) {
      if (!entry.number) continue;
      if (!taken.insert(*entry.number).second) {
        return where_.At(*entry.node, "picture number " + std::to_string(*entry.number) +
                                          " is taken already (persons take 1 to " +
                                          std::to_string(person_tables_.size()) + ")");
      }
      pictures_[name] = *entry.number;
    }
    // Pictures that states and objects show by themselves need numbers below the animations.
    std::set<std::string> direct;
    auto note_direct = [&](const toml::table& table, std::string_view key) {
      if (const toml::node* n = table.get(key); n != nullptr && n->is_string()) {
        direct.insert(n->as_string()->get());
      }
    };
    for (const toml::table* st : state_tables_) {
      note_direct(*st, "picture");
      note_direct(*st, "fail_picture");
    }
    for (const toml::table* o : object_tables_) note_direct(*o, "picture");
    for (int pass = 0; pass < 2; ++pass) {
      int next = 1;
      for (const auto& [name, entry] : entries) {
        if (entry.number || direct.contains(name) != (pass == 0)) continue;
        while (taken.contains(next)) ++next;
        if (next > (pass == 0 ? kLastDirectPicture : kBankPictures)) {
          return where_.At(*entry.node,
                           pass == 0 ? "no picture number from 1 to 49 is left for this picture, "
                                       "which a state or object shows"
                                     : "no picture number from 1 to 128 is left for this picture");
        }
        taken.insert(next);
        pictures_[name] = next;
      }
    }
    for (const auto& [name, entry] : entries) {
      const int number = pictures_[name];
      picture_entries_[number] = entry;
      names.pictures[static_cast<std::size_t>(number)] = {name, where_.Place(*entry.node)};
    }
    for (std::size_t i = 0; i < person_tables_.size(); ++i) {
      names.pictures[i + 1] = names.persons[i + 1];
    }
    return Ok();
  }

  Status ConvertPictures(const toml::table& t, EpisodeFiles& files) {
    std::vector<std::pair<int, PictureJob>> bank_jobs;
    for (std::size_t i = 0; i < person_tables_.size(); ++i) {
      const toml::table& p = *person_tables_[i];
      auto portrait = GetString(p, "portrait", where_);
      if (!portrait) return Error{portrait.error()};
      if (!portrait->has_value()) continue;
      PictureJob job{story_.root / dir_ / **portrait, dir_ + "/" + **portrait, episode_dither_,
                     Line(*p.get("portrait"))};
      job.max_width = kPortraitWidth;
      job.max_height = kTextWindowLines;
      bank_jobs.emplace_back(static_cast<int>(i) + 1, job);
    }
    for (const auto& [number, entry] : picture_entries_) {
      bank_jobs.emplace_back(
          number, PictureJob{story_.root / dir_ / entry.file, dir_ + "/" + entry.file, entry.dither,
                             Line(*entry.node)});
    }
    std::vector<PictureJob> presentation;
    const toml::node* pn = t.get("presentation");
    const toml::table* pt = pn != nullptr ? pn->as_table() : nullptr;
    if (pt == nullptr) {
      return where_.At(pn != nullptr ? Line(*pn) : 1,
                       "an episode needs [presentation] with its background and corner pictures");
    }
    if (auto s = CheckKeys(*pt, {"background", "corner"}, where_); !s) return s;
    for (const char* key : {"background", "corner"}) {
      auto file = GetString(*pt, key, where_);
      if (!file) return Error{file.error()};
      if (!file->has_value())
        return where_.At(*pn, "[presentation] needs its '" + std::string(key) + "'");
      PictureJob job{story_.root / dir_ / **file, dir_ + "/" + **file, episode_dither_,
                     Line(*pt->get(key))};
      if (std::string_view(key) == "background") {
        job.exact_width = kScreenWidth;
        job.exact_height = kWindowLines;
      } else {
        job.max_height = kTextWindowLines;
      }
      presentation.push_back(job);
    }
    for (std::size_t i = 0; i < presentation.size(); ++i) {
      auto p = converter_.Convert(presentation[i], where_, table_);
      if (!p) return Error{p.error()};
      files.presentation[static_cast<int>(i) + 1] = std::move(p.value());
    }
    // The bank's data area is checked as it fills, so that the message names the picture.
    std::sort(bank_jobs.begin(), bank_jobs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::set<std::vector<std::uint8_t>> stored;
    std::size_t data = 0;
    for (const auto& [number, job] : bank_jobs) {
      auto p = converter_.Convert(job, where_, table_);
      if (!p) return Error{p.error()};
      auto encoded = EncodePicture(*p);
      if (!encoded) return where_.At(job.line, job.shown + ": " + encoded.error());
      if (stored.insert(*encoded).second) data += encoded->size();
      if (data > kBankDataLimit) {
        return where_.At(job.line, job.shown + ": the game pictures pass the " +
                                       std::to_string(kBankReadLimit) +
                                       " bytes of a picture bank here");
      }
      files.pictures[number] = std::move(p.value());
    }
    return Ok();
  }

  // A flag named in a condition or effect.
  Result<int> Flag(const toml::node& n, const std::string& name) const {
    if (name == "meet-used") return 0;
    for (const char* prefix : {"live:", "looked:"}) {
      if (name.starts_with(prefix)) {
        const std::string zone = name.substr(std::string_view(prefix).size());
        const auto it = objects_.find(zone);
        if (it == objects_.end()) return where_.At(n, "there is no object zone '" + zone + "'");
        return it->second + (name[1] == 'i' ? 3 : 8);
      }
    }
    if (const auto it = local_flags_.find(name); it != local_flags_.end()) return it->second;
    if (const auto it = story_.kept_flags.find(name); it != story_.kept_flags.end()) {
      return it->second;
    }
    if (name.starts_with("flag")) {
      int number = -1;
      const std::string digits = name.substr(4);
      if (!digits.empty() && digits.size() <= 3 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        number = std::stoi(digits);
      }
      if (number >= 0 && number <= 255) return number;
    }
    return where_.At(n, "unknown flag '" + name + "' (not in local_flags, nor a kept flag)");
  }

  Status Conditions(const toml::table& t, std::array<std::uint8_t, 5>& out) const {
    auto list = GetArray(t, "if", 5, "conditions", where_);
    if (!list) return Error{list.error()};
    for (std::size_t i = 0; i < list->size(); ++i) {
      const toml::node& n = *(*list)[i];
      if (const std::optional<std::uint8_t> raw = RawByte(n)) {
        out[i] = *raw;
        continue;
      }
      if (!n.is_string()) return where_.At(n, "a condition is a flag name");
      const std::string name = n.as_string()->get();
      if (name.empty()) continue;
      auto flag = Flag(n, name);
      if (!flag) return Error{flag.error()};
      if (*flag == 0) return where_.At(n, "flag 0 (meet-used) cannot be tested");
      out[i] = static_cast<std::uint8_t>(*flag);
    }
    return Ok();
  }

  Status Effects(const toml::table& t, std::array<std::uint8_t, 5>& out) const {
    auto list = GetArray(t, "effects", 5, "effects", where_);
    if (!list) return Error{list.error()};
    for (std::size_t i = 0; i < list->size(); ++i) {
      const toml::node& n = *(*list)[i];
      if (const std::optional<std::uint8_t> raw = RawByte(n)) {
        out[i] = *raw;
        continue;
      }
      if (!n.is_string()) return where_.At(n, "an effect is \"+flag\" or \"-flag\"");
      const std::string text = n.as_string()->get();
      if (text.empty()) continue;
      if (text[0] != '+' && text[0] != '-') {
        return where_.At(n,
                         "an effect is \"+flag\" (set) or \"-flag\" (clear), not '" + text + "'");
      }
      auto flag = Flag(n, text.substr(1));
      if (!flag) return Error{flag.error()};
      if (text[0] == '+' && (*flag < 1 || *flag > kLastSettableFlag)) {
        return where_.At(n, "effects can set only flags 1 to 49, not flag " +
                                std::to_string(*flag) + " ('" + text.substr(1) + "')");
      }
      if (text[0] == '-' && *flag > 255 - 50) {
        return where_.At(n, "effects can clear only flags 0 to 205");
      }
      out[i] = static_cast<std::uint8_t>(text[0] == '+' ? *flag : *flag + 50);
    }
    return Ok();
  }

  // A named thing of one kind, or a raw number.
  Result<int> Reference(const toml::node& n, const std::map<std::string, int>& names,
                        const std::string& kind) const {
    if (n.is_integer()) {
      const auto v = n.as_integer()->get();
      if (v < 0 || v > 255) return where_.At(n, "a raw " + kind + " number is 0 to 255");
      return static_cast<int>(v);
    }
    if (!n.is_string()) return where_.At(n, "a " + kind + " is named by a string");
    const auto it = names.find(n.as_string()->get());
    if (it == names.end()) {
      return where_.At(n, "there is no " + kind + " named '" + n.as_string()->get() + "'");
    }
    return it->second;
  }

  Result<int> PictureReference(const toml::node& n, bool allow_animation) const {
    if (n.is_string()) {
      const std::string name = n.as_string()->get();
      if (const auto it = animations_.find(name); it != animations_.end()) {
        if (!allow_animation) return where_.At(n, "an animation frame cannot be an animation");
        return it->second;
      }
      if (const auto it = persons_.find(name); it != persons_.end() && !pictures_.contains(name)) {
        return it->second;
      }
    }
    return Reference(n, pictures_, "picture");
  }

  Status OptionalReference(const toml::table& t, std::string_view key,
                           const std::map<std::string, int>& names, const std::string& kind,
                           std::uint8_t& out) const {
    const toml::node* n = t.get(key);
    if (n == nullptr) return Ok();
    auto r = Reference(*n, names, kind);
    if (!r) return Error{r.error()};
    out = static_cast<std::uint8_t>(*r);
    return Ok();
  }

  Status OptionalPicture(const toml::table& t, std::string_view key, std::uint8_t& out) const {
    const toml::node* n = t.get(key);
    if (n == nullptr) return Ok();
    auto r = PictureReference(*n, true);
    if (!r) return Error{r.error()};
    out = static_cast<std::uint8_t>(*r);
    return Ok();
  }

  Status CompileAnimations(World& world, EpisodeNames&) {
    for (std::size_t i = 0; i < animation_tables_.size(); ++i) {
      const toml::table& a = *animation_tables_[i];
      AnimationRecord& r = world.animations[i];
      if (auto s = CheckKeys(a, {"name", "frames", "frame_count", "reserved"}, where_); !s) {
        return s;
      }
      auto frames = GetArray(a, "frames", 5, "frames", where_);
      if (!frames) return Error{frames.error()};
      r.frameCount = static_cast<std::uint8_t>(frames->size());
      for (std::size_t f = 0; f < frames->size(); ++f) {
        const toml::table* ft = (*frames)[f]->as_table();
        if (ft == nullptr)
          return where_.At(*(*frames)[f], "a frame is { picture = ..., at = [x, y] }");
        if (auto s = CheckKeys(*ft, {"picture", "at"}, where_); !s) return s;
        const toml::node* pn = ft->get("picture");
        if (pn == nullptr) return where_.At(*(*frames)[f], "a frame needs its 'picture'");
        auto picture = PictureReference(*pn, false);
        if (!picture) return Error{picture.error()};
        r.framePictures[f] = static_cast<std::uint8_t>(*picture);
        auto at = GetPoint(*ft, "at", where_);
        if (!at) return Error{at.error()};
        r.frameX[f] = (*at)[0];
        r.frameY[f] = (*at)[1];
      }
      // The raw count, for data whose count is not its number of frames.
      auto count = GetInt(a, "frame_count", 0, 255, where_);
      if (!count) return Error{count.error()};
      if (count->has_value()) r.frameCount = static_cast<std::uint8_t>(**count);
      std::array<std::uint8_t, 2> reserved{};
      if (auto s = GetBytes(a, "reserved", reserved, where_); !s) return s;
      r.reserved1 = reserved[0];
      r.reserved7 = reserved[1];
    }
    return Ok();
  }

  Status Zone(const toml::node& n, ZoneRecord& z, int index) const {
    const toml::table* t = n.as_table();
    const toml::node* rect = &n;
    bool checked = true;
    if (t != nullptr) {
      const bool object = index >= kFirstObjectZone;
      if (auto s = object
                       ? CheckKeys(*t,
                                   {"name", "rect", "unchecked_rect", "picture", "text", "items",
                                    "reserved"},
                                   where_)
                       : CheckKeys(*t, {"rect", "unchecked_rect", "persons", "items", "reserved"},
                                   where_);
          !s) {
        return s;
      }
      rect = t->get("rect");
      if (rect == nullptr && (rect = t->get("unchecked_rect")) != nullptr) checked = false;
      if (auto s = GetBytes(*t, "items", z.zoneItems, where_); !s) return s;
      std::array<std::uint8_t, 1> reserved{};
      if (auto s = GetBytes(*t, "reserved", reserved, where_); !s) return s;
      z.reserved13 = reserved[0];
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
      if (rect == nullptr) return where_.At(n, "a zone needs its 'rect'");
    }
    const toml::array* a = rect->as_array();
    std::array<std::int64_t, 4> v{};
    if (a == nullptr || a->size() != 4 ||
        !std::all_of(a->begin(), a->end(), [](const toml::node& e) { return e.is_integer(); })) {
      return where_.At(*rect, "a zone rectangle is [left, top, right, bottom]");
    }
    for (std::size_t i = 0; i < 4; ++i) v[i] = (*a)[i].as_integer()->get();
    if (checked && !(v[0] >= 0 && v[0] <= v[2] && v[2] < kScreenWidth && v[1] >= 0 &&
                     v[1] <= v[3] && v[3] < kScreenHeight)) {
      return where_.At(*rect,
                       "a zone rectangle lies on the screen: 0 <= left <= right <= 319, "
                       "0 <= top <= bottom <= 199");
    }
    if (!std::all_of(v.begin(), v.end(),
                     [](std::int64_t x) { return x >= -32768 && x <= 32767; })) {
      return where_.At(*rect, "a zone edge is -32768 to 32767");
    }
    z.zoneLeft = static_cast<std::int16_t>(v[0]);
    z.zoneTop = static_cast<std::int16_t>(v[1]);
    z.zoneRight = static_cast<std::int16_t>(v[2]);
    z.zoneBottom = static_cast<std::int16_t>(v[3]);
    return Ok();
  }

  Status CompileZones(const toml::table& t, World& world, EpisodeNames& names) const {
    if (const toml::node* zn = t.get("zones")) {
      const toml::table* zones = zn->as_table();
      if (zones == nullptr) return where_.At(*zn, "'zones' is a table");
      for (auto&& [key, value] : *zones) {
        const auto it = std::find(std::begin(kFixedZoneKeys), std::end(kFixedZoneKeys), key.str());
        if (it == std::end(kFixedZoneKeys)) {
          return where_.At(value, "unknown zone '" + std::string(key.str()) +
                                      "' (object zones go in [[object]])");
        }
        const int index = static_cast<int>(it - std::begin(kFixedZoneKeys));
        names.zones[static_cast<std::size_t>(index)].place = where_.Place(value);
        if (auto s = Zone(value, world.zones[static_cast<std::size_t>(index)], index); !s) {
          return s;
        }
      }
    }
    for (std::size_t i = 0; i < object_tables_.size(); ++i) {
      const int index = kFirstObjectZone + static_cast<int>(i);
      if (auto s = Zone(*object_tables_[i], world.zones[static_cast<std::size_t>(index)], index);
          !s) {
        return s;
      }
    }
    return Ok();
  }

  Status CompilePersons(World& world) const {
    for (std::size_t i = 0; i < person_tables_.size(); ++i) {
      const toml::table& p = *person_tables_[i];
      PersonRecord& r = world.persons[i];
      if (auto s = CheckKeys(p, {"name", "portrait", "first", "met", "step", "reserved"}, where_);
          !s) {
        return s;
      }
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
    }
    return Ok();
  }

  Status Updates(const toml::table& t, std::string_view key, const World& world,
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
      if ((sn == nullptr) == (stepn == nullptr)) {
        return where_.At(*u, "an update gives either 'state' or 'step'");
      }
      if (sn != nullptr) {
        auto state = Reference(*sn, states_, "state");
        if (!state) return Error{state.error()};
        if (*person < 1 || *person > kPersonCount) {
          return where_.At(*sn, "a state needs a person of this episode to play it");
        }
        const int first = world.persons[static_cast<std::size_t>(*person - 1)].firstState;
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
        auto step = GetInt(*u, "step", 0, 255, where_);
        if (!step) return Error{step.error()};
        out[i].step = static_cast<std::uint8_t>(**step);
      }
    }
    return Ok();
  }

  Status CompileStates(World& world) const {
    for (std::size_t i = 0; i < state_tables_.size(); ++i) {
      const toml::table& st = *state_tables_[i];
      StateRecord& r = world.states[i];
      Status s = CheckKeys(st,
                           {"name", "if", "text", "picture", "at", "fail_text", "fail_picture",
                            "fail_at", "effects", "choice", "reserved"},
                           where_);
      if (s) s = Conditions(st, r.conditions);
      if (s) s = OptionalReference(st, "text", texts_, "text", r.metText);
      if (s) s = OptionalReference(st, "fail_text", texts_, "text", r.failText);
      if (s) s = OptionalPicture(st, "picture", r.metPicture);
      if (s) s = OptionalPicture(st, "fail_picture", r.failPicture);
      if (s) s = Effects(st, r.effects);
      if (!s) return s;
      for (const auto& [key, x, y] :
           {std::tuple{"at", &r.metX, &r.metY}, std::tuple{"fail_at", &r.failX, &r.failY}}) {
        auto point = GetPoint(st, key, where_);
        if (!point) return Error{point.error()};
        *x = (*point)[0];
        *y = (*point)[1];
      }
      auto choices = GetArray(st, "choice", 3, "choices", where_);
      if (!choices) return Error{choices.error()};
      for (std::size_t c = 0; c < choices->size(); ++c) {
        const toml::table* ct = (*choices)[c]->as_table();
        if (ct == nullptr) return where_.At(*(*choices)[c], "a choice is a table");
        s = CheckKeys(*ct, {"text", "if", "then", "else", "effects"}, where_);
        if (s) s = OptionalReference(*ct, "text", texts_, "text", r.choiceTexts[c]);
        if (s) s = Conditions(*ct, r.choiceConditions[c]);
        if (s) s = Updates(*ct, "then", world, r.choiceUpdatesMet[c]);
        if (s) s = Updates(*ct, "else", world, r.choiceUpdatesFailed[c]);
        if (s) s = Effects(*ct, r.choiceEffects[c]);
        if (!s) return s;
      }
      std::array<std::uint8_t, 5> reserved{};
      if (auto rs = GetBytes(st, "reserved", reserved, where_); !rs) return rs;
      r.reserved5 = reserved[0];
      r.reserved23 = reserved[1];
      r.reserved27 = reserved[2];
      r.reserved43 = reserved[3];
      r.reserved107 = reserved[4];
    }
    return Ok();
  }

  // The world file's limit, named at the record whose bytes pass it.
  Status CheckWorldSize(const World& world) const {
    const std::vector<std::uint8_t> tables = WorldTableBytes(world);
    const std::vector<std::uint8_t> compressed = CompressZeroRuns(tables);
    if (compressed.size() <= kWorldFileLimit) return Ok();
    // Grow the prefix until its compressed form passes the limit.
    std::size_t low = 0;
    std::size_t high = tables.size();
    while (low < high) {
      const std::size_t mid = (low + high) / 2;
      const auto part = CompressZeroRuns(std::span(tables).first(mid));
      if (part.size() > kWorldFileLimit) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    const std::size_t persons = kPersonCount * kPersonRecordSize;
    const std::size_t animations = persons + kAnimationCount * kAnimationRecordSize;
    const std::size_t zones = animations + kZoneCount * kZoneRecordSize;
    int line = 1;
    std::string what = "the persons";
    const std::size_t at = low == 0 ? 0 : low - 1;
    if (at >= zones) {
      const std::size_t state = (at - zones) / kStateRecordSize;
      what = "state " + std::to_string(state);
      if (state < state_tables_.size()) line = Line(*state_tables_[state]);
    } else if (at >= animations) {
      what = "the zones";
    } else if (at >= persons) {
      const std::size_t a = (at - persons) / kAnimationRecordSize;
      what = "animation " + std::to_string(a + kFirstAnimation);
      if (a < animation_tables_.size()) line = Line(*animation_tables_[a]);
    }
    return where_.At(line, "the world tables compress to " + std::to_string(compressed.size()) +
                               " bytes, past the " + std::to_string(kWorldFileLimit) +
                               " the engine reads; they pass it at " + what);
  }

  Status CompileEpisodeTune(const toml::table& t, EpisodeFiles& files) const {
    auto file = GetString(t, "tune", where_);
    if (!file) return Error{file.error()};
    const std::string shown = dir_ + "/" + file->value_or("tune.txt");
    auto bytes = ReadFileBytes(story_.root / shown);
    if (!bytes) return Error{shown + ": " + bytes.error()};
    auto code = CompileTune(ToString(*bytes), shown);
    if (!code) return Error{code.error()};
    files.tune = std::move(code.value());
    return Ok();
  }

  const Story& story_;
  int episode_;
  Converter& converter_;
  std::string dir_;
  Where where_;
  ColourTable table_{};
  bool episode_dither_ = false;
  std::map<std::string, int> local_flags_, objects_, persons_, states_, animations_, texts_,
      pictures_;
  std::map<int, PictureEntry> picture_entries_;
  std::vector<const toml::table*> object_tables_, person_tables_, state_tables_, animation_tables_;
};

Result<ColourFile> CompileColours(const toml::table& t, const Where& where, char letter) {
  const toml::node* n = t.get(std::string_view(&letter, 1));
  if (n == nullptr || !n->is_table()) {
    return where.At(1, "the colour file " + std::string(1, letter) + " is missing: [" +
                           std::string(1, letter) + "] with set0 and set1");
  }
  const toml::table& ct = *n->as_table();
  if (auto s = CheckKeys(ct, {"set0", "set1"}, where); !s) return Error{s.error()};
  ColourFile file;
  for (int set = 0; set < 2; ++set) {
    const std::string key = "set" + std::to_string(set);
    const toml::node* sn = ct.get(key);
    const toml::array* a = sn != nullptr ? sn->as_array() : nullptr;
    if (a == nullptr || a->size() != 16) {
      return where.At(sn != nullptr ? *sn : *n,
                      std::string(1, letter) + "." + key + " is 16 pairs [first, second]");
    }
    for (std::size_t k = 0; k < 16; ++k) {
      const toml::array* pair = (*a)[k].as_array();
      if (pair == nullptr || pair->size() != 2 || !(*pair)[0].is_integer() ||
          !(*pair)[1].is_integer() || (*pair)[0].as_integer()->get() < 0 ||
          (*pair)[0].as_integer()->get() > 15 || (*pair)[1].as_integer()->get() < 0 ||
          (*pair)[1].as_integer()->get() > 15) {
        return where.At((*a)[k], "a colour pair is [first, second], colours 0 to 15");
      }
      file.tables[static_cast<std::size_t>(set)][k] =
          ColourPair{static_cast<std::uint8_t>((*pair)[0].as_integer()->get()),
                     static_cast<std::uint8_t>((*pair)[1].as_integer()->get())};
    }
  }
  return file;
}

// How many pictures an episode converts, for the progress count; damaged sources count 0 here
// and are reported when they are compiled.
int CountEpisodePictures(const fs::path& file) {
  auto parsed = ParseToml(file, file.string());
  if (!parsed) return 0;
  int count = 2;
  if (const toml::array* persons = parsed->get_as<toml::array>("person")) {
    for (const toml::node& p : *persons) {
      if (p.is_table() && p.as_table()->contains("portrait")) ++count;
    }
  }
  if (const toml::table* pictures = parsed->get_as<toml::table>("pictures")) {
    count += static_cast<int>(pictures->size());
  }
  return count;
}

}  // namespace

int EpisodeColourSet(int episode) {
  return episode == 1 || episode == 3 || episode == 6 ? 0 : 1;
}

Result<CompiledStory> CompileStory(const fs::path& source, const CompileOptions& options) {
  CompiledStory out;
  Story story;
  story.root = source;
  auto parsed = ParseToml(source / "story.toml", "story.toml");
  if (!parsed) return Error{parsed.error()};
  const toml::table& t = *parsed;
  if (auto s = CheckKeys(t, {"title", "common_texts", "colours", "flags"}, story.where); !s) {
    return Error{s.error()};
  }
  auto flags =
      GetArray(t, "flags", kLastSettableFlag - kFirstKeptFlag + 1, "kept flags", story.where);
  if (!flags) return Error{flags.error()};
  for (const toml::node* n : *flags) {
    if (!n->is_string()) return story.where.At(*n, "a flag name is a string");
    const int number = kFirstKeptFlag + static_cast<int>(story.kept_flags.size());
    if (auto s =
            AddName(story.kept_flags, n->as_string()->get(), number, *n, "kept flag", story.where);
        !s) {
      return Error{s.error()};
    }
  }

  auto colours_name = GetString(t, "colours", story.where);
  if (!colours_name) return Error{colours_name.error()};
  const std::string colours_shown = colours_name->value_or("colours.toml");
  auto colours = ParseToml(source / colours_shown, colours_shown);
  if (!colours) return Error{colours.error()};
  const Where colours_where{colours_shown};
  if (auto s = CheckKeys(*colours, {"E", "C", "A", "T", "H"}, colours_where); !s) {
    return Error{s.error()};
  }
  for (const char* letter = kAdapterLetters; *letter != '\0'; ++letter) {
    auto file = CompileColours(*colours, colours_where, *letter);
    if (!file) return Error{file.error()};
    out.story.colour_files[*letter] = *file;
  }
  story.ega = out.story.colour_files['E'];

  auto common_name = GetString(t, "common_texts", story.where);
  if (!common_name) return Error{common_name.error()};
  const std::string common_shown = common_name->value_or("common.txt");
  auto common_bytes = ReadFileBytes(source / common_shown);
  if (!common_bytes) return Error{common_shown + ": " + common_bytes.error()};
  auto common = ParseTextSource(ToString(*common_bytes), common_shown);
  if (!common) return Error{common.error()};
  const Where common_where{common_shown};
  std::size_t common_size = 0;
  for (const SourceText& text : *common) {
    if (out.story.common_texts.size() == TextFileMaxTexts(TextFileKind::kCommon)) {
      return common_where.At(text.line, "there are 11 common texts, this is a twelfth");
    }
    common_size += text.bytes.size() + 1;
    if (common_size > TextFileLimit(TextFileKind::kCommon)) {
      return common_where.At(text.line, "the common texts pass the " +
                                            std::to_string(TextFileLimit(TextFileKind::kCommon)) +
                                            " bytes of pretext.bin here");
    }
    out.story.common_texts.push_back(text.bytes);
  }
  if (out.story.common_texts.size() != TextFileMaxTexts(TextFileKind::kCommon)) {
    return Error{common_shown + ": there must be 11 common texts, not " +
                 std::to_string(out.story.common_texts.size())};
  }

  int episodes = 0;
  std::error_code ec;
  while (
      episodes < kMaxEpisodes &&
      fs::is_regular_file(source / ("episode" + std::to_string(episodes)) / "episode.toml", ec)) {
    ++episodes;
  }
  if (episodes == 0) return Error{"episode0/episode.toml: missing; a story has an episode 0"};

  Converter converter{options, out};
  converter.total = 1;
  for (int e = 0; e < episodes; ++e) {
    converter.total +=
        CountEpisodePictures(source / ("episode" + std::to_string(e)) / "episode.toml");
  }
  auto title_name = GetString(t, "title", story.where);
  if (!title_name) return Error{title_name.error()};
  PictureJob title{source / title_name->value_or("title.png"), title_name->value_or("title.png"),
                   false, t.get("title") != nullptr ? Line(*t.get("title")) : 1};
  title.exact_width = kScreenWidth;
  title.exact_height = kScreenHeight;
  // The title page is shown in colour set 0.
  auto title_picture = converter.Convert(title, story.where, story.ega.tables[0]);
  if (!title_picture) return Error{title_picture.error()};
  out.story.title = std::move(title_picture.value());

  for (int e = 0; e < episodes; ++e) {
    EpisodeFiles files;
    EpisodeNames names;
    EpisodeCompiler compiler(story, e, converter);
    if (auto s = compiler.Compile(files, names, static_cast<int>(common_size)); !s) {
      return Error{s.error()};
    }
    out.story.episodes.push_back(std::move(files));
    out.names.episodes.push_back(std::move(names));
  }
  if (options.progress) options.progress(converter.total, converter.total);
  return out;
}

}  // namespace pp::kit
