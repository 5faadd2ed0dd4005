// Text files: the input, less a 4-byte trailer, split in two at a point the trailer chooses,
// loaded as pretext.bin and as an episode's texte<N>.bin, and every text number shown on the
// adapter the trailer chooses, with or without the pointer on screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/rig.h"
#include "interaction/pointer.h"
#include "interaction/text.h"

namespace pp::fuzz {
namespace {

constexpr std::size_t kTrailerBytes = 4;
constexpr int kEpisodes = 7;
// One past the highest text number, so that the numbers without a text are asked for too.
constexpr std::uint16_t kTextNumbers = 125;

void ShowEverything(Program& p, std::uint16_t episode, std::uint8_t options) {
  // Bytes the files do not reach end a text at once, so that an input's time goes to the bytes
  // it loaded rather than to thousands of blank cells.
  std::fill(p.text.TextStore.begin(), p.text.TextStore.end(), kTextEnd);
  p.display.Driver.SetGraphicsMode(p);
  LoadCommonTexts(p);
  p.story.EpisodeNumber = episode;
  LoadEpisodeTexts(p);
  if ((options & 1) != 0) {
    p.text.StartupPhase = 0;
    ResetPointer(p);
  }
  for (std::uint16_t n = 0; n < kTextNumbers; ++n) {
    // Clearing takes longer than most texts; now and then is enough to cover it.
    if (n % 16 == 0) p.display.Driver.ClearTextWindow(p);
    ShowText(p, n);
  }
  // Text 11 is shown only inside the slot dialogue.
  p.text.SlotDialogActive = 1;
  ShowText(p, 11);
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pp::fuzz;
  const SplitInput input = SplitTrailer({data, size}, kTrailerBytes);
  const std::span<const std::uint8_t> file = input.file;
  const std::size_t split = (input.trailer[0] | input.trailer[1] << 8) % (file.size() + 1);
  const auto episode = static_cast<std::uint16_t>(input.trailer[2] % kEpisodes);
  const std::uint8_t options = input.trailer[3];

  const Folders& folders = ProcessFolders();
  folders.WriteData("pretext.bin", file.first(split));
  folders.WriteData("texte" + std::to_string(episode) + ".bin", file.subspan(split));
  Rig rig(folders, kAdapters[(options >> 1) % kAdapters.size()]);
  if (!rig.has_driver()) return 0;
  rig.Run([&](pp::Program& p) { ShowEverything(p, episode, options); });
  return 0;
}
