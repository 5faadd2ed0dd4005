/*
 * Turns a source folder into a CompiledStory: it reads story.toml first, then the colour file, the
 * common texts, the title picture and the episodes in number order. Faults collect in one
 * ErrorList and most steps carry on after one, so that a single run reports as many as it can; the
 * result is returned only when the list is empty. Later steps lean on earlier ones: the kept flags
 * and the EGA colours go into a Story that every episode compiler receives, and the size of the
 * common texts is passed to each episode.
 */
#include "kit/story_compiler.h"

#include <string_view>
#include <vector>

#include "format/adapters.h"
#include "kit/acknowledged_warnings.h"
#include "kit/episode_compiler.h"
#include "kit/file_io.h"
#include "kit/picture_jobs.h"
#include "kit/source_fields.h"
#include "kit/story_name.h"
#include "kit/text_markup.h"
#include "kit/zone_names_file.h"

namespace pp::kit {
namespace {

namespace fs = std::filesystem;

// Stops at the first fault for this letter. Besides the colours it records in places where each
// pair stands in the source, so that a later message about a pair can point at it.
Result<ColourFile> CompileColours(const toml::table& t, const Where& where, char letter,
                                  std::array<std::string, 2 * kPictureColours>& places) {
  // The view is given a length of 1 because a single char has no terminating zero to stop at.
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
    // The null test must come first, since a missing key and a value that is not an array both
    // give a null array. The message points at the key if it exists, else at the table around it.
    if (a == nullptr || a->size() != 16) {
      return where.At(sn != nullptr ? *sn : *n,
                      std::string(1, letter) + "." + key + " is 16 pairs [first, second]");
    }
    for (std::size_t k = 0; k < 16; ++k) {
      const toml::array* pair = (*a)[k].as_array();
      // The order matters: the size is checked before the elements are indexed, and the type
      // before the value is fetched. The range is tested on the full integer, because after the
      // cast to eight bits below 256 would pass as 0.
      if (pair == nullptr || pair->size() != 2 || !(*pair)[0].is_integer() ||
          !(*pair)[1].is_integer() || (*pair)[0].as_integer()->get() < 0 ||
          (*pair)[0].as_integer()->get() > 15 || (*pair)[1].as_integer()->get() < 0 ||
          (*pair)[1].as_integer()->get() > 15) {
        return where.At((*a)[k], "a colour pair is [first, second], colours 0 to 15");
      }
      // Both sets share one flat array, set 0 first: pair 3 of set 1 goes to slot kPictureColours
      // + 3.
      places[static_cast<std::size_t>(set) * kPictureColours + k] = where.Place((*a)[k]);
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
  // Each episode counts 2 before its tables are looked at; three persons with a portrait and four
  // entries under pictures then make 2 + 3 + 4 = 9.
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

namespace {

// Kept flags are numbered in the order they are listed, so inserting or moving a name in
// story.toml changes the numbers of those after it. The array may hold as many names as there are
// numbers from kLocalFlagCount to kLastSettableFlag, both included.
Status ReadKeptFlags(const toml::table& t, Story& story) {
  auto flags =
      GetArray(t, "flags", kLastSettableFlag - kLocalFlagCount + 1, "kept flags", story.where);
  if (!flags) return Error{flags.error()};
  for (const toml::node* n : *flags) {
    if (!n->is_string()) return story.where.At(*n, "a flag name is a string");
    // The next number follows from how many names are already stored: the first flag gets
    // kLocalFlagCount, the third kLocalFlagCount + 2.
    const int number = kLocalFlagCount + static_cast<int>(story.kept_flags.size());
    if (auto s =
            AddName(story.kept_flags, n->as_string()->get(), number, *n, "kept flag", story.where);
        !s) {
      return s;
    }
  }
  return Ok();
}

// Returns a failure only when the file name or the file itself cannot be read. Faults inside the
// tables go straight to errors and the result is still Ok, so a caller has to look at errors as
// well.
Status ReadColours(const fs::path& source, const toml::table& t, const Story& story,
                   CompiledStory& out, ErrorList& errors) {
  auto colours_name = GetString(t, "colours", story.where);
  if (!colours_name) return Error{colours_name.error()};
  const std::string colours_shown = colours_name->value_or("colours.toml");
  auto colours = ParseToml(source / colours_shown, colours_shown);
  if (!colours) return Error{colours.error()};
  const Where colours_where{colours_shown};
  // One table for each adapter, named by its letter.
  std::vector<std::string_view> letters;
  // The loop variable has to be a reference: each view points at the letter inside kAdapters, and
  // a copy would be gone after its turn.
  for (const AdapterInfo& adapter : kAdapters) letters.emplace_back(&adapter.letter, 1);
  errors.Add(CheckKeys(*colours, letters, colours_where));
  for (const AdapterInfo& adapter : kAdapters) {
    const char letter = adapter.letter;
    auto file = CompileColours(*colours, colours_where, letter, out.names.colour_places[letter]);
    if (!file) {
      errors.Add(Error{file.error()});
      // A faulty table does not stop the others, so each adapter gets its own message.
      continue;
    }
    out.story.colour_files[letter] = *file;
  }
  return Ok();
}

// The common texts; their size in the text store, which every episode's texts share.
Result<std::size_t> ReadCommonTexts(const fs::path& source, const toml::table& t,
                                    const Story& story, StoryFolder& out,
                                    std::vector<NamedText>& names) {
  auto common_name = GetString(t, "common_texts", story.where);
  if (!common_name) return Error{common_name.error()};
  const std::string common_shown = common_name->value_or("common.txt");
  auto common_bytes = ReadFileBytes(source / common_shown, common_shown);
  if (!common_bytes) return Error{common_bytes.error()};
  auto common = ParseTextSource(ToString(*common_bytes), common_shown);
  if (!common) return Error{common.error()};
  const Where common_where{common_shown};
  std::size_t common_size = 0;
  for (const SourceText& text : *common) {
    // Tested before the text is stored, so that the message names the line of the first text too
    // many.
    if (out.common_texts.size() == TextFileMaxTexts(TextFileKind::kCommon)) {
      return common_where.At(text.line, "there are 11 common texts, this is a twelfth");
    }
    // Each text takes one byte more than its own length: texts of 20 and 30 bytes count as 21 + 31
    // = 52.
    common_size += text.bytes.size() + 1;
    if (common_size > TextFileLimit(TextFileKind::kCommon)) {
      return common_where.At(text.line, "the common texts pass the " +
                                            std::to_string(TextFileLimit(TextFileKind::kCommon)) +
                                            " bytes of pretext.bin here");
    }
    out.common_texts.push_back(text.bytes);
    // Pushed in step with common_texts, so that the same index finds a text and its name.
    names.push_back(
        {{text.name, common_shown + ":" + std::to_string(text.line)}, common_shown, text.lines});
  }
  // Too many texts were refused in the loop, so only too few can arrive here.
  if (out.common_texts.size() != TextFileMaxTexts(TextFileKind::kCommon)) {
    return Error{common_shown + ": there must be 11 common texts, not " +
                 std::to_string(out.common_texts.size())};
  }
  return common_size;
}

// The episodes are read up to the first without an episode.toml; an episode folder past that
// would never be played.
void CheckEpisodeGap(const fs::path& source, int episodes, ErrorList& errors) {
  std::error_code ec;
  // Starts one past the count, because the folder numbered episodes is the one known to lack its
  // episode.toml. With episode0, episode1 and episode3, episodes is 2 and the search begins at 3.
  // Only the first stranded folder is reported.
  for (int e = episodes + 1; e < kMaxEpisodes; ++e) {
    const std::string folder = "episode" + std::to_string(e);
    if (!fs::is_directory(source / folder, ec)) continue;
    errors.Add(Error{folder + "/episode.toml: episode " + std::to_string(e) +
                     " is never played: the episodes stop at episode" + std::to_string(episodes) +
                     "/episode.toml, which is missing"});
    return;
  }
}

// The story's name, which keeps its saves when it is rebuilt, moved or renamed.
Status ReadName(const toml::table& t, const Story& story, StoryFolder& out) {
  auto name = GetString(t, "name", story.where);
  if (!name) return Error{name.error()};
  // A name is optional; without one out.name stays empty and StoryFiles writes no name file.
  if (!*name) return Ok();
  if (const std::string fault = StoryNameFault(**name); !fault.empty()) {
    return story.where.At(*t.get("name"), fault);
  }
  out.name = **name;
  return Ok();
}

}  // namespace

Result<CompiledStory> CompileStory(const fs::path& source, const CompileOptions& options) {
  CompiledStory out;
  Story story;
  story.root = source;
  ErrorList errors;
  auto parsed = ParseToml(source / "story.toml", "story.toml");
  if (!parsed) {
    errors.Add(Error{parsed.error()});
    // Everything below reads this table, so this is the one fault that ends the run at once.
    return Error{errors.Joined()};
  }
  const toml::table& t = *parsed;
  errors.Add(
      CheckKeys(t, {"name", "title", "common_texts", "colours", "flags", "last_episode", "accept"},
                story.where));
  errors.Add(ReadName(t, story, out.story));
  errors.Add(ReadKeptFlags(t, story));
  ReadAcknowledged(t, story.where, out.names, errors);
  errors.Add(ReadColours(source, t, story, out, errors));
  // Must follow ReadColours, which fills the map. If the EGA table was faulty this yields a
  // default entry, which lets the pictures still be tried; the recorded error keeps the result
  // from being returned.
  story.ega = out.story.colour_files[AdapterOf(AdapterKind::kEga).letter];
  auto common_size = ReadCommonTexts(source, t, story, out.story, out.names.common_texts);
  if (!common_size) errors.Add(Error{common_size.error()});

  int episodes = 0;
  std::error_code ec;
  // Counts upward without a gap, so episodes is also the number of the first episode that is
  // absent.
  while (
      episodes < kMaxEpisodes &&
      fs::is_regular_file(source / ("episode" + std::to_string(episodes)) / "episode.toml", ec)) {
    ++episodes;
  }
  if (episodes == 0) errors.Add(Error{"episode0/episode.toml: missing; a story has an episode 0"});
  CheckEpisodeGap(source, episodes, errors);

  Converter converter{options, out};
  converter.sets = story.ega.tables;
  // The 1 is the title picture; the total has to be complete before the first conversion, as the
  // progress count is measured against it.
  converter.total = 1;
  for (int e = 0; e < episodes; ++e) {
    converter.total +=
        CountEpisodePictures(source / ("episode" + std::to_string(e)) / "episode.toml");
  }
  auto title_name = GetString(t, "title", story.where);
  if (!title_name) errors.Add(Error{title_name.error()});
  // If the title key is faulty the default name is tried, so that faults in the picture show up in
  // the same run.
  const std::string title_file = title_name ? title_name->value_or("title.png") : "title.png";
  const toml::node* title_node = t.get("title");
  PictureJob title{source / title_file, title_file, false,
                   title_node != nullptr ? Line(*title_node) : 1};
  if (title_node != nullptr) title.column = Column(*title_node);
  title.exact_width = kScreenWidth;
  title.exact_height = kScreenLines;
  // The title page is shown in colour set 0.
  auto title_picture = converter.Convert(title, story.where, story.ega.tables[0]);
  if (title_picture) {
    out.story.title = std::move(title_picture.value());
  } else {
    errors.Add(Error{title_picture.error()});
  }

  for (int e = 0; e < episodes; ++e) {
    EpisodeFiles files;
    EpisodeNames names;
    EpisodeCompiler compiler(story, e, converter, errors);
    // When the common texts failed, 0 stands in for their size and the episode is still compiled
    // for its own faults.
    compiler.Compile(files, names, common_size ? static_cast<int>(*common_size) : 0);
    // Pushed even after a fault, so that the index in both lists remains the episode number.
    out.story.episodes.push_back(std::move(files));
    out.names.episodes.push_back(std::move(names));
  }
  // The count ends either way, so that messages start on a line of their own.
  if (options.progress) options.progress(converter.total, converter.total);
  if (!errors.empty()) return Error{errors.Joined()};
  // Built last, since it draws on the names of all the episodes.
  out.story.zone_names = ZoneNamesFile(out.names);
  return out;
}

}  // namespace pp::kit
