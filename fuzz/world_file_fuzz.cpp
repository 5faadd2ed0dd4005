// World files: the input, less a 24-byte trailer, loaded as an episode's str<N>.dat into the four
// tables, then played as the main loop would: the trailer chooses the episode, the adapter, the
// current person, six pointer cells to confirm and the keys that the choice dialogues read. The
// episode's other files come from a small story written once by the kit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "format/story_numbers.h"
#include "frame/main_loop.h"
#include "frame/talk.h"
#include "fuzz/rig.h"
#include "interaction/pointer.h"
#include "interaction/text.h"
#include "kit/story_folder.h"
#include "pictures/picture_bank.h"
#include "story/state_machine.h"
#include "story/world.h"

namespace pp::fuzz {
namespace {

constexpr int kEpisodes = 7;
constexpr std::size_t kCells = 6;
constexpr std::size_t kKeys = 9;
// person, options, episode, then a row and a column per cell, then the keys.
constexpr std::size_t kCellsAt = 3;
constexpr std::size_t kKeysAt = kCellsAt + 2 * kCells;
constexpr std::size_t kTrailerBytes = kKeysAt + kKeys;

// CommandCodes the main loop acts on.
constexpr std::uint8_t kTalkCode = 5;
constexpr std::uint8_t kMeetCode = 7;
constexpr std::uint8_t kFirstObjectCode = 8;

// Every episode's texts, pictures and tune, and portraits for all twenty persons.
void WriteStory(const Folders& folders) {
  kit::StoryFolder story = kit::MinimalStory(kEpisodes);
  for (kit::EpisodeFiles& episode : story.episodes) {
    for (int n = 1; n <= 61; ++n) {
      episode.pictures[n] =
          kit::SolidPicture(1 + n % 4, 8 * (1 + n % 3), static_cast<std::uint8_t>(n % 16));
    }
  }
  const auto files = kit::StoryFiles(story);
  if (!files.ok()) {
    std::fprintf(stderr, "story: %s\n", files.error().c_str());
    std::abort();
  }
  for (const auto& [name, bytes] : *files) folders.WriteData(name, bytes);
}

// A byte names the pointer cell of that row or column; bytes outside the pointer's range wrap.
void Confirm(Program& p, std::uint8_t row, std::uint8_t column) {
  HidePointer(p);
  p.input.PointerCursor = {static_cast<std::uint16_t>(1 + (row + 22) % 23),
                           static_cast<std::uint16_t>(1 + (column + 37) % 38)};
  ShowPointer(p);
  const std::uint8_t code = ZoneHitTest(p);
  StoryState& story = p.story;
  if (code == kCommandPreviousPerson && story.PersonsMet != 0) {
    story.CurrentPerson = PreviousPerson(p, story.CurrentPerson);
  } else if (code == kCommandNextPerson && story.PersonsMet != 0) {
    story.CurrentPerson = NextPerson(p, story.CurrentPerson);
  } else if (code == kTalkCode && story.PersonsMet != 0 && story.CurrentStep != 0) {
    while (PlayState(p) == 1 && story.CurrentStep != 0) {
    }
  } else if (code == kMeetCode) {
    MeetPersons(p, 6);
    story.PersonsMet = 1;
  } else if (code >= kFirstObjectCode) {
    ShowZonePicture(p, code - 1);
  }
}

void Play(Program& p, const SplitInput& input) {
  const std::uint8_t options = input.trailer[1];
  p.display.Driver.SetGraphicsMode(p);
  LoadCommonTexts(p);
  p.story.EpisodeNumber = input.trailer[2] % kEpisodes;
  LoadEpisodeTexts(p);
  SelectColourSet(p);
  char bank[] = "image0.bin";
  LoadPictureBank(p, bank);
  p.text.StartupPhase = 0;
  ResetPointer(p);
  LoadWorld(p, 0);
  // A second load over the first, as a saved game's load does, keeping the persons.
  if ((options & 1) != 0) LoadWorld(p, 1);
  p.story.PersonsMet = (options >> 1) & 1;
  p.story.CurrentPerson = static_cast<std::uint8_t>(input.trailer[0] % 22);
  RefreshCurrentPerson(p);
  for (std::size_t c = 0; c < kCells; ++c) {
    Confirm(p, input.trailer[kCellsAt + 2 * c], input.trailer[kCellsAt + 2 * c + 1]);
  }
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pp::fuzz::WriteStory(pp::fuzz::ProcessFolders());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pp::fuzz;
  const SplitInput input = SplitTrailer({data, size}, kTrailerBytes);
  const Folders& folders = ProcessFolders();
  folders.WriteData("str" + std::to_string(input.trailer[2] % kEpisodes) + ".dat", input.file);
  // Adapters without a driver yet fall back to the EGA.
  Adapter adapter = kAdapters[(input.trailer[1] >> 4) % kAdapters.size()];
  {
    Rig probe(folders, adapter);
    if (!probe.has_driver()) adapter = kAdapters[0];
  }
  const std::span<const std::uint8_t> keys(input.trailer.data() + kKeysAt, kKeys);
  Rig rig(folders, adapter, keys);
  rig.Run([&](pp::Program& p) { Play(p, input); });
  folders.ClearSaves();
  return 0;
}
