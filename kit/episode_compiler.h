#pragma once
// One episode's sources (episode.toml, its texts, tune and pictures) compiled to its data files.
// The work is split by job: declaring the names (episode_names.cpp), resolving references to
// them (episode_references.cpp), the pictures (episode_pictures.cpp) and one file per record kind.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/story_numbers.h"
#include "format/text_file.h"
#include "kit/colour_file.h"
#include "kit/diagnostics.h"
#include "kit/picture_jobs.h"
#include "kit/source_fields.h"
#include "kit/story_folder.h"
#include "kit/story_names.h"

namespace pp::kit {

// The story's own local flags are 1 to kLastFreeLocalFlag (format/story_numbers.h).
inline constexpr int kFirstLocalFlag = 1;

// What every episode shares: the source folder, the kept flags and the EGA's colours.
struct Story {
  std::filesystem::path root;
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
  // Every fault found goes to errors as a diagnostic line.
  EpisodeCompiler(const Story& story, int episode, Converter& converter, ErrorList& errors);

  // Compiles as much as the faults allow: each record's first fault is reported and the next
  // record is compiled. False when there was any.
  bool Compile(EpisodeFiles& files, EpisodeNames& names, int common_bytes);

 private:
  void Report(const Status& s) const { errors_.Add(s); }
  // Runs one(i) for i below count, reporting each failure and going on with the next.
  template <typename F>
  void EachRecord(std::size_t count, F one) const {
    for (std::size_t i = 0; i < count; ++i) Report(one(i));
  }

  // episode_names.cpp
  Status DeclareNames(const toml::table& t, EpisodeNames& names);
  // episode_compiler.cpp
  Status CompileTexts(const toml::table& t, EpisodeFiles& files, EpisodeNames& names,
                      int common_bytes);
  Status CheckWorldSize(const World& world) const;
  Status CompileEpisodeTune(const toml::table& t, EpisodeFiles& files) const;
  // The episode's file named under key (fallback when absent): its name as shown, and its text.
  Result<std::pair<std::string, std::string>> ReadEpisodeFile(const toml::table& t,
                                                              std::string_view key,
                                                              const std::string& fallback) const;
  // episode_pictures.cpp
  Status NumberPictures(const toml::table& t, EpisodeNames& names);
  Status ConvertPictures(const toml::table& t, EpisodeFiles& files);
  // episode_references.cpp
  using WordByte = std::function<Result<int>(const toml::node&, const std::string&)>;
  Status FlagWords(const toml::table& t, std::string_view key, const std::string& what,
                   const std::string& not_a_word, std::array<std::uint8_t, 5>& out,
                   const WordByte& word) const;
  Result<int> Flag(const toml::node& n, const std::string& name) const;
  Status Conditions(const toml::table& t, std::array<std::uint8_t, 5>& out) const;
  Status Effects(const toml::table& t, std::array<std::uint8_t, 5>& out) const;
  Result<int> Reference(const toml::node& n, const std::map<std::string, int>& names,
                        const std::string& kind) const;
  Result<int> PictureReference(const toml::node& n, bool allow_animation) const;
  Status OptionalReference(const toml::table& t, std::string_view key,
                           const std::map<std::string, int>& names, const std::string& kind,
                           std::uint8_t& out) const;
  Status OptionalPicture(const toml::table& t, std::string_view key, std::uint8_t& out) const;
  // episode_animations.cpp
  Status CompileAnimations(World& world) const;
  // episode_zones.cpp
  Status Zone(const toml::node& n, ZoneRecord& z, int index) const;
  Status CompileZones(const toml::table& t, World& world, EpisodeNames& names) const;
  // episode_persons.cpp
  Status CompilePersons(World& world) const;
  // episode_states.cpp
  Status Updates(const toml::table& t, std::string_view key, const World& world,
                 std::array<PersonUpdate, 4>& out) const;
  Status CompileStates(World& world) const;

  const Story& story_;
  int episode_;
  Converter& converter_;
  ErrorList& errors_;
  std::string dir_;
  Where where_;
  ColourTable table_{};
  bool episode_dither_ = false;
  // The text file could not be read: its names are unknown, and references to them no fault.
  bool texts_unreadable_ = false;
  std::map<std::string, int> local_flags_, objects_, persons_, states_, animations_, texts_,
      pictures_;
  std::map<int, PictureEntry> picture_entries_;
  std::vector<const toml::table*> object_tables_, person_tables_, state_tables_, animation_tables_;
};

}  // namespace pp::kit
