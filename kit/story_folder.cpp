/*
 * Turns a StoryFolder held in memory into the bytes of its data files, keyed by file name, and
 * writes them to disk. Both writers go through StoryFiles, which encodes and checks everything
 * before the first write, so a story that breaks a limit leaves the folder untouched. MinimalStory
 * builds a small story of plain pictures and short texts that can take the same path.
 */
#include "kit/story_folder.h"
#include "format/adapters.h"

#include <string_view>

#include "format/text_file.h"
#include "kit/file_io.h"
#include "kit/file_names.h"
#include "kit/picture_bank.h"
#include "kit/story_name.h"
#include "kit/tune_file.h"

namespace pp::kit {
namespace {

// The position markup has to come before the words, as one run of bytes.
Text TextAt(int row, int column, std::string_view words) {
  Text text;
  for (std::uint8_t b : PositionMarkup(row, column)) text.push_back(b);
  for (char c : words) text.push_back(static_cast<std::uint8_t>(c));
  return text;
}

}  // namespace

// The episode count is not checked here; StoryFiles refuses 0 and anything above kMaxEpisodes.
StoryFolder MinimalStory(int episode_count) {
  StoryFolder story;
  for (int n = 1; n <= 11; ++n)
    story.common_texts.push_back(TextAt(19, 11, "COMMON " + std::to_string(n)));
  story.title = SolidPicture(kMaxPictureColumns, kMaxPictureLines, 1);
  for (const AdapterInfo& adapter : kAdapters)
    story.colour_files[adapter.letter] = IdentityColourFile();
  for (int episode = 0; episode < episode_count; ++episode) {
    EpisodeFiles files;
    files.texts.push_back(TextAt(19, 11, "EPISODE " + std::to_string(episode)));
    files.presentation[1] = SolidPicture(kMaxPictureColumns, 144, 2);
    files.presentation[2] = SolidPicture(10, 56, 3);
    files.pictures[1] = SolidPicture(2, 16, 4);
    files.tune = {kTuneNote, kTuneRestart};
    story.episodes.push_back(std::move(files));
  }
  return story;
}

Result<std::map<std::string, std::vector<std::uint8_t>>> StoryFiles(const StoryFolder& story) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  // Stores one encoded file, or puts the file's name in front of the encoder's error, which does
  // not know it.
  auto add = [&files](const std::string& name, auto result) -> Status {
    if (!result) return Error{name + ": " + result.error()};
    files[name] = std::move(result.value());
    return Ok();
  };
  if (story.episodes.empty() || story.episodes.size() > kMaxEpisodes) {
    return Error{"a story has 1 to " + std::to_string(kMaxEpisodes) + " episodes, not " +
                 std::to_string(story.episodes.size())};
  }
  if (auto s = add(kCommonTextName, WriteTextFile(TextFileKind::kCommon, story.common_texts)); !s) {
    return Error{s.error()};
  }
  // Needs the common text file to be in the map already. The header is taken off because only the
  // bytes after it count towards the text store.
  const std::size_t common_size = files[kCommonTextName].size() - kFileHeaderBytes;
  if (!story.name.empty()) {
    if (const std::string fault = StoryNameFault(story.name); !fault.empty()) {
      return Error{std::string(kStoryNameFileName) + ": " + fault};
    }
    files[kStoryNameFileName].assign(story.name.begin(), story.name.end());
    files[kStoryNameFileName].push_back('\n');
  }
  // Optional like the name: an empty list gives no file.
  if (!story.zone_names.empty()) {
    files[kZoneNamesFileName].assign(story.zone_names.begin(), story.zone_names.end());
  }
  // The title bank holds a single picture, under number 1.
  if (auto s = add(TitleBankName(0), EncodePictureBank({{1, story.title}})); !s) {
    return Error{s.error()};
  }
  for (const auto& [letter, colours] : story.colour_files) {
    if (auto s = add(ColourFileName(letter), WriteColourFile(colours)); !s) return Error{s.error()};
  }
  for (int episode = 0; episode < static_cast<int>(story.episodes.size()); ++episode) {
    const EpisodeFiles& e = story.episodes[episode];
    const std::string text_name = EpisodeTextFileName(episode);
    // Each later step runs only while s is still good, so the first failure of the episode is the
    // one reported.
    Status s = add(text_name, WriteTextFile(TextFileKind::kEpisode, e.texts));
    if (s) s = add(PresentationBankName(episode), EncodePictureBank(e.presentation));
    if (s) s = add(GameBankName(episode), EncodePictureBank(e.pictures));
    if (s) s = add(TuneFileName(episode), WriteTuneFile(e.tune));
    if (s) s = add(WorldFileName(episode), WriteWorldFile(e.world));
    if (!s) return Error{s.error()};
    // The episode texts go one byte behind the common texts.
    const std::size_t store = common_size + 1 + files[text_name].size() - kFileHeaderBytes;
    // Checked per episode, since each one shares the store with the common texts alone: 300 common
    // bytes and 500 of the episode take 300 + 1 + 500 = 801. Filling the store exactly is allowed.
    if (store > kTextStoreBytes) {
      return Error{text_name + ": with the common texts it takes " + std::to_string(store) +
                   " bytes of the " + std::to_string(kTextStoreBytes) + "-byte text store"};
    }
  }
  return files;
}

namespace {

// The function passed as write is all that differs between the two public writers. Files go out in
// name order, the order of the map, and the first failed write ends the loop.
Status WriteEach(const StoryFolder& story, const std::filesystem::path& folder,
                 Status (*write)(const std::filesystem::path&, std::span<const std::uint8_t>)) {
  auto files = StoryFiles(story);
  if (!files) return Error{files.error()};
  for (const auto& [name, bytes] : *files) {
    if (auto s = write(folder / name, bytes); !s) return s;
  }
  return Ok();
}

}  // namespace

Status WriteStoryFolder(const StoryFolder& story, const std::filesystem::path& folder) {
  return WriteEach(story, folder, WriteFileBytes);
}

Status CreateStoryFiles(const StoryFolder& story, const std::filesystem::path& folder) {
  return WriteEach(story, folder, CreateFileBytes);
}

}  // namespace pp::kit
