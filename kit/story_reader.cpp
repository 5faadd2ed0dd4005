/*
 * Loads a data folder file by file into a StoryFolder: first the common files, then one episode
 * after another while world files are found. Each file is loaded, then decoded, and the first
 * failure ends the reading with an error that begins with the file's name. The name and zone names
 * files are optional; the other files must be there.
 */
#include "kit/story_reader.h"
#include "format/adapters.h"

#include "kit/file_io.h"
#include "kit/file_names.h"
#include "kit/picture_bank.h"
#include "kit/story_name.h"
#include "kit/text_file.h"
#include "kit/tune_file.h"
#include "kit/world_file.h"
#include "kit/zone_names_file.h"

namespace pp::kit {
namespace {

namespace fs = std::filesystem;

// Puts the bare file name before the error, so callers pass a load error on as it is and add the
// name themselves only to decoding errors.
Result<std::vector<std::uint8_t>> Load(const fs::path& folder, const std::string& name) {
  auto bytes = ReadFileBytes(folder / name);
  if (!bytes) return Error{name + ": " + bytes.error()};
  return bytes;
}

// The picture at the start of a bank's data area, which the engine draws without the index.
Result<Picture> FirstPicture(const std::string& name, const PictureBank& bank) {
  auto picture = DecodePicture(bank.data);
  if (!picture)
    return Error{name + ": the picture at the start of the data area: " + picture.error()};
  return picture;
}

}  // namespace

// The first episode's world file is the mark of a data folder. With the error_code, a path that
// cannot be examined counts as no data folder instead of throwing.
bool IsDataFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / WorldFileName(0), ec);
}

Result<StoryFolder> ReadStoryData(const fs::path& folder) {
  StoryFolder story;
  auto common = Load(folder, kCommonTextName);
  if (!common) return Error{common.error()};
  auto common_texts = ReadTextFile(TextFileKind::kCommon, *common);
  if (!common_texts) return Error{std::string(kCommonTextName) + ": " + common_texts.error()};
  story.common_texts = common_texts->texts;
  // The name file is the kit's own; one that holds no name (another program's) is not read as
  // one.
  std::error_code name_ec;
  // A missing file leaves the name empty, and so does one whose content is not a valid name; a
  // file that is there but cannot be loaded fails the whole reading.
  if (fs::is_regular_file(folder / kStoryNameFileName, name_ec)) {
    auto name_file = Load(folder, kStoryNameFileName);
    if (!name_file) return Error{name_file.error()};
    const std::string text(name_file->begin(), name_file->end());
    story.name = StoryNameOf(text).value_or("");
  }
  // The zones' names are the kit's too, kept as they are for a build or unpack of this data.
  std::error_code zones_ec;
  // The size is tested before loading, so an oversized file is passed over without being read into
  // memory. zones_ec is looked at last because file_size sets it.
  if (fs::is_regular_file(folder / kZoneNamesFileName, zones_ec) &&
      fs::file_size(folder / kZoneNamesFileName, zones_ec) <= kMaxZoneNamesFileBytes && !zones_ec) {
    auto zones_file = Load(folder, kZoneNamesFileName);
    if (!zones_file) return Error{zones_file.error()};
    story.zone_names.assign(zones_file->begin(), zones_file->end());
  }

  const std::string title_name = TitleBankName(0);
  auto title_file = Load(folder, title_name);
  if (!title_file) return Error{title_file.error()};
  auto title_bank = ReadPictureBank(*title_file);
  if (!title_bank) return Error{title_name + ": " + title_bank.error()};
  auto title = FirstPicture(title_name, *title_bank);
  if (!title) return Error{title.error()};
  story.title = std::move(title.value());

  // Every adapter's colour file is required, whichever one will be used to play.
  for (const AdapterInfo& adapter : kAdapters) {
    const char letter = adapter.letter;
    const std::string name = ColourFileName(letter);
    auto file = Load(folder, name);
    if (!file) return Error{file.error()};
    auto colours = ReadColourFile(*file);
    if (!colours) return Error{name + ": " + colours.error()};
    story.colour_files[letter] = *colours;
  }

  std::error_code ec;
  // The first gap ends the story: with str0.dat, str1.dat and str3.dat, only episodes 0 and 1 are
  // read. Once a world file is found, the episode's other files are required.
  for (int e = 0; e < kMaxEpisodes && fs::is_regular_file(folder / WorldFileName(e), ec); ++e) {
    EpisodeFiles files;
    auto world_file = Load(folder, WorldFileName(e));
    if (!world_file) return Error{world_file.error()};
    auto world = ReadWorldFile(*world_file);
    if (!world) return Error{WorldFileName(e) + ": " + world.error()};
    files.world = *world;

    auto text_file = Load(folder, EpisodeTextFileName(e));
    if (!text_file) return Error{text_file.error()};
    auto texts = ReadTextFile(TextFileKind::kEpisode, *text_file);
    if (!texts) return Error{EpisodeTextFileName(e) + ": " + texts.error()};
    files.texts = texts->texts;

    const std::string prese = PresentationBankName(e);
    auto prese_file = Load(folder, prese);
    if (!prese_file) return Error{prese_file.error()};
    auto prese_bank = ReadPictureBank(*prese_file);
    if (!prese_bank) return Error{prese + ": " + prese_bank.error()};
    // Picture 1 is taken from the start of the data area, whatever the index says, while picture 2
    // below is found through the index.
    auto background = FirstPicture(prese, *prese_bank);
    if (!background) return Error{background.error()};
    files.presentation[1] = std::move(background.value());
    auto corner = DecodeBankPicture(*prese_bank, 2);
    if (!corner) return Error{prese + ": picture 2: " + corner.error()};
    files.presentation[2] = std::move(corner.value());

    const std::string image = GameBankName(e);
    auto image_file = Load(folder, image);
    if (!image_file) return Error{image_file.error()};
    auto bank = ReadPictureBank(*image_file);
    if (!bank) return Error{image + ": " + bank.error()};
    const auto entries = BankEntries(*bank);
    for (int n = 1; n <= kBankPictures; ++n) {
      // An entry of size 0 is an unused number. Entries count from 0, pictures from 1.
      if (entries[static_cast<std::size_t>(n - 1)].size == 0) continue;
      auto picture = DecodeBankPicture(*bank, n);
      // A game picture that does not decode is left out of the map and the reading goes on, unlike
      // the title and presentation pictures, which fail it.
      if (picture) files.pictures[n] = std::move(picture.value());
    }

    auto tune_file = Load(folder, TuneFileName(e));
    if (!tune_file) return Error{tune_file.error()};
    auto tune = ReadTuneFile(*tune_file);
    if (!tune) return Error{TuneFileName(e) + ": " + tune.error()};
    files.tune = std::move(tune.value());
    // Added only once all its files are read, so the list holds no half-filled episode.
    story.episodes.push_back(std::move(files));
  }
  // Reached with the common files read but no episode found; a story needs at least episode 0.
  if (story.episodes.empty()) return Error{WorldFileName(0) + ": missing"};
  return story;
}

}  // namespace pp::kit
