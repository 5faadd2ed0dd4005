// An episode's pictures: numbering the bank's pictures (those a state or object shows by itself
// below the animations), then converting the presentation, the portraits and the bank.
#include <algorithm>
#include <set>

#include "kit/episode_compiler.h"
#include "kit/picture_bank.h"

namespace pp::kit {

// Gives each picture of the episode a bank number, then converts the image files and collects the
// results by number. NumberPictures reads the "pictures" table, settles the numbers and leaves
// picture_entries_ for ConvertPictures, which adds the persons' portraits and the two presentation
// pictures. Both rely on DeclareNames having run, because the person, state and object tables
// decide which numbers are reserved or restricted. Faults in the settings end a method at once,
// while a picture that fails to convert is reported and the next one is tried.
Status EpisodeCompiler::NumberPictures(const toml::table& t, EpisodeNames& names) {
  auto dither = GetBool(t, "dither", false, where_);
  if (!dither) return Error{dither.error()};
  episode_dither_ = *dither;
  const toml::node* pn = t.get("pictures");
  // Being a map, this is walked in name order, so automatic numbers follow the names and not the
  // order in the source. Adding a picture can therefore shift the numbers of others that have none
  // of their own.
  std::map<std::string, PictureEntry> entries;
  if (pn != nullptr) {
    const toml::table* pictures = pn->as_table();
    if (pictures == nullptr) return where_.At(*pn, "'pictures' is a table of name = \"file\"");
    for (auto&& [key, value] : *pictures) {
      PictureEntry entry;
      entry.node = &value;
      // The episode's setting is the default; an entry written as a table can override it with its
      // own "dither".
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
      // PictureReference looks among the animations first, so a picture sharing an animation's
      // name could never be reached by it.
      if (animations_.contains(name)) {
        return where_.At(value, "'" + name + "' is already an animation");
      }
      entries[name] = entry;
    }
  }

  std::set<int> taken;
  // A person's number is also the number of the portrait, and it is reserved even when the person
  // has no portrait.
  for (std::size_t i = 0; i < person_tables_.size(); ++i) taken.insert(static_cast<int>(i) + 1);
  for (const auto& [name, entry] : entries) {
    if (!entry.number) continue;
    // The insert fails both for a number reserved by a person and for one given to an earlier
    // entry. Explicit numbers are all taken before any automatic one is chosen, so an automatic
    // number cannot displace them.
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
    // Only names matter here, as a raw number leaves no picture to be numbered. A name that
    // belongs to an animation or a person may land in the set too, but it matches no entry below.
    if (const toml::node* n = table.get(key); n != nullptr && n->is_string()) {
      direct.insert(n->as_string()->get());
    }
  };
  for (const toml::table* st : state_tables_) {
    note_direct(*st, "picture");
    note_direct(*st, "fail_picture");
  }
  for (const toml::table* o : object_tables_) note_direct(*o, "picture");
  // The first pass numbers the directly shown pictures, which have the tighter limit, before the
  // rest can use up the low numbers. With two persons, a picture fixed at 4, a direct "cave", and
  // "moon" and "tree" not shown directly, cave gets 3, then moon gets 5 and tree 6.
  for (int pass = 0; pass < 2; ++pass) {
    int next = 1;
    for (const auto& [name, entry] : entries) {
      // Skips entries with their own number and those that belong to the other pass.
      if (entry.number || direct.contains(name) != (pass == 0)) continue;
      while (taken.contains(next)) ++next;
      if (next > (pass == 0 ? kLastStillPicture : kBankPictures)) {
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
    // Each entry has its number by now, so this lookup inserts nothing.
    const int number = pictures_[name];
    picture_entries_[number] = entry;
    names.pictures[static_cast<std::size_t>(number)] = {name, where_.Place(*entry.node)};
  }
  // Numbers from 1 up to the person count were reserved above, so no picture's name is overwritten
  // here.
  for (std::size_t i = 0; i < person_tables_.size(); ++i) {
    names.pictures[i + 1] = names.persons[i + 1];
  }
  return Ok();
}

Status EpisodeCompiler::ConvertPictures(const toml::table& t, EpisodeFiles& files) {
  std::vector<std::pair<int, PictureJob>> bank_jobs;
  for (std::size_t i = 0; i < person_tables_.size(); ++i) {
    const toml::table& p = *person_tables_[i];
    auto portrait = GetString(p, "portrait", where_);
    if (!portrait) return Error{portrait.error()};
    // The number stays unused in the bank; later pictures do not move down to fill it.
    if (!portrait->has_value()) continue;
    PictureJob job{story_.root / dir_ / **portrait, dir_ + "/" + **portrait, episode_dither_,
                   Line(*p.get("portrait"))};
    job.column = Column(*p.get("portrait"));
    job.max_width = kPortraitMaxWidth;
    job.max_height = kPortraitMaxLines;
    bank_jobs.emplace_back(static_cast<int>(i) + 1, job);
  }
  for (const auto& [number, entry] : picture_entries_) {
    bank_jobs.emplace_back(
        number, PictureJob{story_.root / dir_ / entry.file, dir_ + "/" + entry.file, entry.dither,
                           Line(*entry.node)});
    bank_jobs.back().second.column = Column(*entry.node);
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
    job.column = Column(*pt->get(key));
    // The background must have exactly the window's size, while the corner is limited in height
    // only.
    if (std::string_view(key) == "background") {
      job.exact_width = kScreenWidth;
      job.exact_height = kPictureWindowLines;
    } else {
      job.max_height = kTextWindowLines;
    }
    presentation.push_back(job);
  }
  EachRecord(presentation.size(), [&](std::size_t i) -> Status {
    auto p = converter_.Convert(presentation[i], where_, table_);
    if (!p) return Error{p.error()};
    // Keys follow the order of the jobs: 1 is the background and 2 the corner.
    files.presentation[static_cast<int>(i) + 1] = std::move(p.value());
    return Ok();
  });
  // The bank's data area is checked as it fills, so that the message names the picture.
  std::sort(bank_jobs.begin(), bank_jobs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Pictures that encode to the same bytes are counted once: two identical ones of 600 bytes and
  // another of 400 bring data to 600, 600 and 1000.
  std::set<std::vector<std::uint8_t>> stored;
  std::size_t data = 0;
  for (const auto& [number, job] : bank_jobs) {
    auto p = converter_.Convert(job, where_, table_);
    // A failed conversion adds nothing to data, so the total covers only the pictures that
    // converted. An encoding fault or a full bank below ends the loop instead.
    if (!p) {
      Report(Error{p.error()});
      continue;
    }
    auto encoded = EncodePicture(*p);
    if (!encoded) return where_.At(job.line, job.shown + ": " + encoded.error(), job.column);
    if (stored.insert(*encoded).second) data += encoded->size();
    if (data > kBankDataBytes) {
      return where_.At(job.line,
                       job.shown + ": the game pictures pass the " +
                           std::to_string(kImageBankBytes) + " bytes of a picture bank here",
                       job.column);
    }
    files.pictures[number] = std::move(p.value());
  }
  return Ok();
}

}  // namespace pp::kit
