// A picture bank file, loaded as the title bank, the presentation bank and the game bank, and
// every picture in it decoded and drawn. The five header bytes, which the loader throws away,
// choose the episode and the adapter, where the pictures go, the pointer's row, and the picture
// and animations shown; the bank's first bytes double as the animation records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "format/story_numbers.h"
#include "fuzz/rig.h"
#include "interaction/pointer.h"
#include "pictures/animation_record.h"
#include "pictures/episode_screens.h"
#include "pictures/picture_bank.h"
#include "pictures/show_picture.h"

namespace pp::fuzz {
namespace {

constexpr int kEpisodes = kLastEpisode + 1;
constexpr std::uint8_t kEsc = 27;

void DrawEverything(Program& p, std::span<const std::uint8_t> file) {
  std::array<std::uint8_t, kFileHeaderBytes> header{};
  std::copy_n(file.begin(), std::min(file.size(), header.size()), header.begin());
  const auto x = static_cast<std::int16_t>(static_cast<std::int8_t>(header[1]) * 3);
  const auto y = static_cast<std::int16_t>(static_cast<std::int8_t>(header[2]) * 2);

  p.display.Driver.SetGraphicsMode(p);
  ShowTitlePicture(p);
  p.story.EpisodeNumber = header[0] % kEpisodes;
  p.text.StartupPhase = 0;
  ShowPresentation(p);

  HidePointer(p);
  p.input.PointerCursor.row = static_cast<std::uint16_t>(1 + (header[3] + 22) % 23);
  ShowPointer(p);
  const std::span<const std::uint8_t> records =
      file.subspan(std::min(file.size(), kFileHeaderBytes),
                   std::min(p.world.AnimationTable.size(),
                            file.size() - std::min(file.size(), kFileHeaderBytes)));
  std::copy(records.begin(), records.end(), p.world.AnimationTable.begin());

  char name[] = "image0.bin";
  LoadPictureBank(p, name);
  // Index entries that share a picture would only draw it again; picture 13 may end the story.
  std::set<std::size_t> drawn;
  for (int n = 1; n <= kBankPictures; ++n) {
    const std::optional<std::size_t> address = BankPictureAddress(p, n);
    if (n != kFinalPicture && address && !drawn.insert(*address).second) continue;
    DrawBankPicture(p, static_cast<std::int16_t>(n), x, y);
  }
  // A picture and two animations through the story's picture rule; each wipe of the picture
  // window copies the whole window, so a few are enough.
  p.pictures.ShownPicture = 255;
  ShowPicture(p, static_cast<std::uint16_t>(1 + header[4] % 49), x, y);
  const int animation = header[4] % 12;
  ShowPicture(p, static_cast<std::uint16_t>(kFirstAnimation + animation), x, y);
  ShowPicture(p, static_cast<std::uint16_t>(kFirstAnimation + (animation + 5) % 12), x, y);
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pp::fuzz;
  const std::span<const std::uint8_t> file(data, size);
  const Folders& folders = ProcessFolders();
  const char episode = static_cast<char>('0' + (size > 0 ? data[0] % kEpisodes : 0));
  folders.WriteData("garde0.bin", file);
  folders.WriteData(std::string("prese") + episode + ".bin", file);
  folders.WriteData(std::string("image") + episode + ".bin", file);
  // The last picture of the story waits for Esc before the program ends.
  static constexpr std::uint8_t kKeys[] = {kEsc};
  // One adapter an input: drawing every picture five times over would slow the search fivefold.
  const Adapter adapter = kAdapters[(size > 0 ? data[0] / kEpisodes : 0) % kAdapters.size()];
  Rig rig(folders, adapter, kKeys);
  if (rig.has_driver()) rig.Run([&](pp::Program& p) { DrawEverything(p, file); });
  return 0;
}
