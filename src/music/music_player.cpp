#include "music/music_player.h"

#include <algorithm>
#include <cstddef>

#include "disk/open_with_retry.h"
#include "format/file_names.h"
#include "format/tune_file.h"
#include "music/speaker.h"
#include "music/tune_tables.h"
#include "platform/program_exit.h"

namespace pp {
namespace {

constexpr std::uint8_t kBell = 7;

// A tune that never reaches a note or a hold would keep the handler from returning. No sound tune
// reads more codes in one tick than it has bytes, so at that many the music stops instead.
constexpr int kRunawayCodes = kTuneBytes;

}  // namespace

void InstallMusicPlayer(Program& p) {
  MusicState& m = p.music;
  const platform::DosResult block = p.machine.dos_memory.Allocate(kTuneBlockParagraphs);
  if (!block.ok()) {
    p.machine.console.OutputChar(kBell);
    platform::Terminate(block.error);
  }
  m.TuneSegment = block.value;
  m.TuneBlock = p.machine.memory.Conventional(block.value, kTuneBlockParagraphs * 16u);
  m.MusicEnabled = 0;
  m.NoteCountdown = 1;
  platform::Clock& clock = p.machine.clock;
  m.SavedTickVector = clock.GetVector(platform::kTimerTickVector);
  clock.SetVector(platform::kTimerTickVector, platform::InterruptVector{&MusicTick, &p});
}

void LoadTune(Program& p) {
  const auto name = kTuneName.With(p.story.EpisodeNumber);
  const std::uint16_t handle = OpenWithRetry(p, name.data());
  const std::span<std::uint8_t> block = p.music.TuneBlock;
  // The header is read into the block and thrown away under the code read over it.
  p.machine.files.Read(handle, block.first(std::min(kFileHeaderBytes, block.size())));
  p.machine.files.Read(handle, block.first(std::min<std::size_t>(kTuneBytes, block.size())));
  p.machine.files.Close(handle);
}

void MusicOn(Program& p) {
  p.music.MusicEnabled = 1;
}

void MusicOff(Program& p) {
  MusicState& m = p.music;
  // Off first, so that a tick between the steps below finds the player idle.
  m.MusicEnabled = 0;
  SpeakerOff(p);
  m.NoteCountdown = 1;
  m.TunePosition = 0;
}

void RemoveMusicPlayer(Program& p) {
  MusicOff(p);
  platform::Clock& clock = p.machine.clock;
  clock.DisableInterrupts();
  clock.SetVector(platform::kTimerTickVector, p.music.SavedTickVector);
  clock.EnableInterrupts();
}

void MusicTick(void* context) {
  Program& p = *static_cast<Program*>(context);
  MusicState& m = p.music;
  if (m.MusicEnabled != 1) return;
  // Reading stays inside the loaded tune: past its 800 bytes it starts again at byte 0, as if a
  // restart code stood there, and the stale rest of the block is never played.
  const std::size_t tune_end = std::min<std::size_t>(kTuneBytes, m.TuneBlock.size());
  if (tune_end == 0) return;
  int codes_read = 0;
  for (;;) {
    int budget = kCountsPerTick;
    for (;;) {
      --m.NoteCountdown;
      if (m.NoteCountdown == 0) break;
      if (--budget == 0) return;
    }
    if (m.TunePosition >= tune_end) m.TunePosition = 0;
    const std::uint8_t code = m.TuneBlock[m.TunePosition];
    ++m.TunePosition;
    ++codes_read;
    if (code <= kTuneLastLength) {
      m.NoteLength = code;
    } else if (code <= kTuneLastOctave) {
      // Codes 0x89..0x9F have no OctaveTable entry: they are skipped and the octave stays, so
      // OctaveBase is always a table value and every note a NoteDivisorTable entry.
      const std::size_t octave = code & 0x1F;
      if (octave < OctaveTable.size()) m.OctaveBase = OctaveTable[octave];
    } else if (code <= kTuneLastUnit) {
      m.LengthUnit = code & 0x1F;
    } else if (code <= kTuneLastNote) {
      // Bit 4 is ignored: 0xD0..0xDF act as 0xC0..0xCF.
      const int k = code & 0x0F;
      if (k == 0) {
        SpeakerOff(p);
      } else {
        SpeakerTone(p, NoteDivisorTable[m.OctaveBase + k - 1]);
      }
      m.NoteCountdown = static_cast<std::uint16_t>(m.NoteLength * m.LengthUnit + kCountsPerTick);
      return;
    } else if (code <= kTuneLastHold) {
      m.NoteCountdown = 1;
      return;
    } else {
      m.TunePosition = 0;
    }
    if (codes_read >= kRunawayCodes) {
      MusicOff(p);
      return;
    }
    m.NoteCountdown = 1;
  }
}

}  // namespace pp
