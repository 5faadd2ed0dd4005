// An episode's compilation in order, its texts and tune, and the world file's limit.
#include "kit/episode_compiler.h"
#include "kit/file_io.h"
#include "kit/run_length.h"
#include "kit/text_markup.h"
#include "kit/tune_notation.h"
#include "kit/world_file.h"

namespace pp::kit {

// Keeps references to the story, converter and error list, which must outlive the compiler. The
// EGA table is copied here, so story.ega has to be filled in before.
EpisodeCompiler::EpisodeCompiler(const Story& story, int episode, Converter& converter,
                                 ErrorList& errors)
    : story_(story), episode_(episode), converter_(converter), errors_(errors) {
  dir_ = "episode" + std::to_string(episode);
  where_ = Where{dir_ + "/episode.toml"};
  table_ = story.ega.tables[static_cast<std::size_t>(EpisodeColourSet(episode))];
}

bool EpisodeCompiler::Compile(EpisodeFiles& files, EpisodeNames& names, int common_bytes) {
  // The list may already hold faults from elsewhere, so success is judged by whether it grew, not
  // by whether it is empty.
  const std::size_t errors_before = errors_.lines.size();
  auto parsed = ParseToml(story_.root / dir_ / "episode.toml", where_.file);
  if (!parsed) {
    Report(Error{parsed.error()});
    return false;
  }
  const toml::table& t = *parsed;
  names.world_place = where_.file;
  Report(CheckKeys(t,
                   {"local_flags", "texts", "tune", "dither", "presentation", "pictures",
                    "animation", "zones", "object", "person", "state"},
                   where_));
  // The names come first: a record that names something undeclared is at fault, not the rest.
  Report(DeclareNames(t, names));
  // A failed step is reported and the next still runs, so one pass can show faults from several
  // parts of the episode.
  Report(CompileTexts(t, files, names, common_bytes));
  Report(NumberPictures(t, names));
  Report(ConvertPictures(t, files));
  Report(CompileAnimations(files.world));
  Report(CompileZones(t, files.world, names));
  Report(CompilePersons(files.world));
  Report(CompileStates(files.world));
  // Taken before the tune is compiled, so a fault in the tune does not hold back the size check.
  const bool clean = errors_.lines.size() == errors_before;
  // The size of tables that could not all be compiled says nothing.
  if (clean) Report(CheckWorldSize(files.world));
  Report(CompileEpisodeTune(t, files));
  return errors_.lines.size() == errors_before;
}

Status EpisodeCompiler::CompileTexts(const toml::table& t, EpisodeFiles& files, EpisodeNames& names,
                                     int common_bytes) {
  auto source = ReadEpisodeFile(t, "texts", "texts.txt");
  if (!source) {
    // Its names are unknown, not wrong: the references to them are not faults of their own.
    texts_unreadable_ = true;
    return Error{source.error()};
  }
  const auto& [shown, text_source] = *source;
  auto texts = ParseTextSource(text_source, shown);
  if (!texts) {
    texts_unreadable_ = true;
    return Error{texts.error()};
  }
  const Where where{shown};
  const std::size_t max_texts = TextFileMaxTexts(TextFileKind::kEpisode);
  const std::size_t limit = TextFileLimit(TextFileKind::kEpisode);
  std::size_t size = 0;
  for (const SourceText& text : *texts) {
    // Tested before the text is added, so the fault lands on the first text too many. Texts before
    // it stay in `files` and `names`.
    if (files.texts.size() == max_texts) {
      return where.At(text.line, "an episode holds at most " + std::to_string(max_texts) +
                                     " texts, this is one more");
    }
    // Each text costs one byte more than its own length: texts of 10, 0 and 5 bytes take 18.
    size += text.bytes.size() + 1;
    if (size > limit) {
      return where.At(text.line, "the texts pass the " + std::to_string(limit) +
                                     " bytes an episode's text file may hold, here");
    }
    if (common_bytes + 1 + static_cast<int>(size) > static_cast<int>(kTextStoreBytes)) {
      return where.At(text.line, "with the common texts, the texts pass the " +
                                     std::to_string(kTextStoreBytes) + "-byte text store, here");
    }
    files.texts.push_back(text.bytes);
    // Read after the push, so texts are numbered from 1.
    texts_[text.name] = static_cast<int>(files.texts.size());
    names.texts.push_back(
        {{text.name, shown + ":" + std::to_string(text.line)}, shown, text.lines});
  }
  return Ok();
}

// The world file's limit, named at the record whose bytes pass it.
Status EpisodeCompiler::CheckWorldSize(const World& world) const {
  const std::vector<std::uint8_t> tables = WorldTableBytes(world);
  const std::vector<std::uint8_t> compressed = CompressZeroRuns(tables);
  if (compressed.size() <= kWorldReadBytes) return Ok();
  // Grow the prefix until its compressed form passes the limit.
  std::size_t low = 0;
  // Looks for the shortest prefix that no longer fits. The whole table is already known not to
  // fit, so the search has an answer; it relies on a longer prefix never compressing to fewer
  // bytes.
  std::size_t high = tables.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    const auto part = CompressZeroRuns(std::span(tables).first(mid));
    if (part.size() > kWorldReadBytes) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  // Each value is the offset where that table ends and the next begins. The order persons,
  // animations, zones, states must match what WorldTableBytes writes, or the wrong record is
  // named.
  const std::size_t persons = kPersonCount * kPersonRecordBytes;
  const std::size_t animations = persons + kAnimationCount * kAnimationRecordBytes;
  const std::size_t zones = animations + kZoneCount * kZoneRecordBytes;
  int line = 1;
  std::string what = "the persons";
  // `low` is a length, so the byte that passes the limit is the one before it.
  const std::size_t at = low == 0 ? 0 : low - 1;
  if (at >= zones) {
    const std::size_t state = (at - zones) / kStateRecordBytes;
    what = "state " + std::to_string(state);
    if (state < state_tables_.size()) line = Line(*state_tables_[state]);
  } else if (at >= animations) {
    what = "the zones";
  } else if (at >= persons) {
    const std::size_t a = (at - persons) / kAnimationRecordBytes;
    // Animations are numbered from kFirstAnimation in the message, while animation_tables_ counts
    // from 0.
    what = "animation " + std::to_string(a + kFirstAnimation);
    if (a < animation_tables_.size()) line = Line(*animation_tables_[a]);
  }
  return where_.At(line, "the world tables compress to " + std::to_string(compressed.size()) +
                             " bytes, past the " + std::to_string(kWorldReadBytes) +
                             " the engine reads; they pass it at " + what);
}

Status EpisodeCompiler::CompileEpisodeTune(const toml::table& t, EpisodeFiles& files) const {
  auto source = ReadEpisodeFile(t, "tune", "tune.txt");
  if (!source) return Error{source.error()};
  // The text comes second in the pair and the shown name first. files.tune is set only when the
  // tune compiles.
  auto code = CompileTune(source->second, source->first);
  if (!code) return Error{code.error()};
  files.tune = std::move(code.value());
  return Ok();
}

Result<std::pair<std::string, std::string>> EpisodeCompiler::ReadEpisodeFile(
    const toml::table& t, std::string_view key, const std::string& fallback) const {
  auto file = GetString(t, key, where_);
  if (!file) return Error{file.error()};
  // Without a "tune" key, episode 2 reads "episode2/tune.txt". This path relative to the story's
  // root is also the name used in messages.
  const std::string shown = dir_ + "/" + file->value_or(fallback);
  auto bytes = ReadFileBytes(story_.root / shown, shown);
  if (!bytes) return Error{bytes.error()};
  return std::pair{shown, ToString(*bytes)};
}

}  // namespace pp::kit
