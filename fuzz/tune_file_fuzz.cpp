// Tune files: the input, less a 3-byte trailer, loaded as an episode's music<N>.bin and played
// by the installed player on the machine's timer tick for as many ticks as the trailer says,
// with the music switched off and on, or the tune loaded again, half way when it asks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/rig.h"
#include "music/music_player.h"

namespace pp::fuzz {
namespace {

constexpr std::size_t kTrailerBytes = 3;
constexpr int kEpisodes = 7;
// About four minutes of music at 18.2 ticks a second.
constexpr unsigned kMaxTicks = 4096;

void PlayTicks(Program& p, unsigned ticks) {
  for (unsigned t = 0; t < ticks; ++t) {
    p.machine.clock.Advance(platform::kTickCycles);
    p.machine.clock.DeliveryPoint();
  }
}

void Play(Program& p, std::uint16_t episode, unsigned ticks, std::uint8_t options) {
  // The player takes its block from DOS; the rig's block of exactly that size goes in its place,
  // so that the sanitizer stops a read past it.
  const std::span<std::uint8_t> block = p.music.TuneBlock;
  InstallMusicPlayer(p);
  p.music.TuneBlock = block;
  p.story.EpisodeNumber = episode;
  LoadTune(p);
  MusicOn(p);
  PlayTicks(p, ticks / 2);
  if ((options & 1) != 0) {
    MusicOff(p);
    MusicOn(p);
  }
  if ((options & 2) != 0) {
    MusicOff(p);
    LoadTune(p);
    MusicOn(p);
  }
  PlayTicks(p, ticks - ticks / 2);
  RemoveMusicPlayer(p);
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pp::fuzz;
  const SplitInput input = SplitTrailer({data, size}, kTrailerBytes);
  const unsigned ticks = 1 + (input.trailer[0] | input.trailer[1] << 8) % kMaxTicks;
  const std::uint8_t options = input.trailer[2];
  const auto episode = static_cast<std::uint16_t>((options >> 2) % kEpisodes);
  const Folders& folders = ProcessFolders();
  folders.WriteData("music" + std::to_string(episode) + ".bin", input.file);
  Rig rig(folders, kAdapters[0]);
  rig.Run([&](pp::Program& p) { Play(p, episode, ticks, options); });
  return 0;
}
