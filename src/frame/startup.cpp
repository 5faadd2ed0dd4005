/*
 * Allocates the program's buffers and tables, reads the colour file, and shows the title and help
 * pages before the episode. PrepareMachine and BeginEpisode are the halves on either side of those
 * pages, so a start without them can call the two directly. A refused allocation prints a message
 * and ends the program, so callers use the results unchecked.
 */
#include "frame/startup.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "disk/open_with_retry.h"
#include "display/driver.h"
#include "format/adapters.h"
#include "format/picture_bank.h"
#include "format/text_file.h"
#include "format/world_file.h"
#include "interaction/input.h"
#include "interaction/narration.h"
#include "interaction/pointer.h"
#include "interaction/text.h"
#include "music/music_player.h"
#include "pictures/episode_screens.h"
#include "pictures/show_picture.h"
#include "platform/program_exit.h"
#include "story/episode.h"
#include "story/world.h"

namespace pp {
namespace {

// TextStore and WorldBuffer in whole paragraphs.
constexpr std::uint16_t kTextStoreParagraphs = kTextStoreBytes / 16;
// The division drops a remainder below 16 bytes, so both byte sizes must be multiples of 16 for
// their segments to cover them.
constexpr std::uint16_t kWorldBufferParagraphs = kWorldReadBytes / 16;
// Exit status for a refused near-heap block; a refused DOS block exits with its own DOS error
// instead.
constexpr int kTableMemoryErrorStatus = 104;

// The title screen, shown while the title bank loads.
constexpr const char* kCreditLine = "An illustrated story engine by";
constexpr const char* kCreditWord = "panelplay";
constexpr const char* kTitleLine = "PICTURES AND WORDS";
constexpr const char* kSubtitleLine = "a story in seven episodes";
constexpr const char* kAuthorLine = "told by its authors";

std::span<std::uint8_t> HeapBlock(Program& p, std::uint16_t bytes, const char* name) {
  const auto offset = p.machine.near_heap.Allocate(bytes);
  if (!offset) TableMemoryError(p, name);
  return p.machine.near_heap.At(*offset, bytes);
}

std::span<std::uint8_t> Segment(Program& p, std::uint16_t segment, std::uint16_t paragraphs) {
  return p.machine.memory.Conventional(segment, std::uint32_t{paragraphs} * 16);
}

void PrintLine(Program& p, std::uint16_t row, std::uint16_t column, std::uint16_t colour,
               const char* text) {
  SetTextCursor(p, row, column);
  SetTextColour(p, colour);
  PrintString(p, text);
}

// Start column on a row of 40: the 18 characters of kTitleLine give (40 - 18) / 2 = 11. The
// subtraction is unsigned, so the text must not be longer than 40.
std::uint16_t Centred(const char* text) {
  return static_cast<std::uint16_t>((40 - std::strlen(text)) / 2);
}

void ReadColourFile(Program& p, char letter) {
  const char name[2] = {letter, '\0'};
  // The adapter's letter alone is the file's name.
  const std::uint16_t handle = OpenWithRetry(p, name);
  p.machine.files.Read(handle, p.display.ColourFile);
  p.machine.files.Close(handle);
  // The file holds colour numbers in the low four bits; every adapter but the
  // Tandy wants them in the high four.
  if (AdapterOf(AdapterKind::kTandy).letter != letter) {
    // The low four bits move up and the old high four are lost: 0x0B becomes 0xB0.
    for (auto& byte : p.display.ColourFile) byte = static_cast<std::uint8_t>(byte << 4);
  }
}

}  // namespace

std::uint16_t AllocateParagraphs(Program& p, std::uint16_t paragraphs) {
  const platform::DosResult result = p.machine.dos_memory.Allocate(paragraphs);
  if (!result.ok()) {
    // Stored before the call, because FatalMemoryError takes its exit status from this field and
    // does not return.
    p.frame.RefusedAllocationError = result.error;
    FatalMemoryError(p);
  }
  return result.value;
}

// BackBufferSize and LineBufferSize are counts of paragraphs and must be set before this runs.
// Each block is kept both as a segment number and as a span over the same memory.
void AllocateSegments(Program& p) {
  p.display.BackBufferSegment = AllocateParagraphs(p, p.display.BackBufferSize);
  p.display.BackBuffer = Segment(p, p.display.BackBufferSegment, p.display.BackBufferSize);
  p.pictures.LineBufferSegment = AllocateParagraphs(p, p.display.LineBufferSize);
  p.pictures.LineBuffer = Segment(p, p.pictures.LineBufferSegment, p.display.LineBufferSize);
  p.text.TextStoreSegment = AllocateParagraphs(p, kTextStoreParagraphs);
  p.text.TextStore = Segment(p, p.text.TextStoreSegment, kTextStoreParagraphs);
  p.world.WorldBufferSegment = AllocateParagraphs(p, kWorldBufferParagraphs);
  p.world.WorldBuffer = Segment(p, p.world.WorldBufferSegment, kWorldBufferParagraphs);
}

void AllocateHeapBlocks(Program& p) {
  // The first four blocks fail in the same way as the tables, with a name a
  // player can report.
  p.pictures.ImageBank = HeapBlock(p, kImageBankBytes, "ImageBank");
  p.world.FlagTable = HeapBlock(p, kFlagTableBytes, "FlagTable");
  // The only block cleared here: every flag starts at 0, while the other tables must be filled
  // before they are read.
  std::fill(p.world.FlagTable.begin(), p.world.FlagTable.end(), std::uint8_t{0});
  p.story.CheckpointFlags = HeapBlock(p, kFlagTableBytes, "CheckpointFlags");
  p.replay.ReplayLog = HeapBlock(p, 4000, "ReplayLog");
  p.world.PersonTable = HeapBlock(p, kPersonTableBytes, "Person");
  p.world.AnimationTable = HeapBlock(p, kAnimationCount * kAnimationRecordBytes, "Animation");
  p.world.ZoneTable = HeapBlock(p, kZoneCount * kZoneRecordBytes, "Zone");
  p.world.StateTable = HeapBlock(p, kStateCount * kStateRecordBytes, "etat");
}

void FatalMemoryError(Program& p) {
  // The $ ends the string, as DOS expects, and is not printed.
  p.machine.console.OutputString("skar2: erreur d'allocation memoire\r\n\a$");
  // The program sets no status here; the DOS error of the refused block (7 or
  // 8) tells a launcher what went wrong, as the music block's failure does.
  platform::Terminate(p.frame.RefusedAllocationError);
}

// Printed character by character, so the name needs no $ at its end; a refused FlagTable prints
// "FlagTable : errmem".
void TableMemoryError(Program& p, const char* name) {
  for (const char* c = name; *c != '\0'; ++c) {
    p.machine.console.OutputChar(static_cast<std::uint8_t>(*c));
  }
  for (char c : std::string_view(" : errmem\r\n")) {
    p.machine.console.OutputChar(static_cast<std::uint8_t>(c));
  }
  platform::Terminate(kTableMemoryErrorStatus);
}

void PrepareMachine(Program& p, char letter) {
  AllocateSegments(p);
  LoadCommonTexts(p);
  AllocateHeapBlocks(p);

  ReadColourFile(p, letter);
  p.display.Driver.SetGraphicsMode(p);
}

void Initialise(Program& p, char letter) {
  PrepareMachine(p, letter);

  BeginNarration(p, platform::TextPlace::kTitle);
  PrintLine(p, 1, 1, 15, kCreditLine);
  PrintLine(p, 2, 1, 15, kCreditWord);
  PrintLine(p, 11, Centred(kTitleLine), 11, kTitleLine);
  PrintLine(p, 13, Centred(kSubtitleLine), 11, kSubtitleLine);
  // Set against the right edge: 19 characters start at column 21.
  PrintLine(p, 20, static_cast<std::uint16_t>(40 - std::strlen(kAuthorLine)), 14, kAuthorLine);
  EndNarration(p);

  ShowTitlePicture(p);
  for (;;) {
    const std::uint8_t key = WaitKey(p);
    // Only Space or Enter leaves the title; other keys are read and dropped.
    if (key == 32 || key == 13) break;
  }

  p.display.Driver.SetGraphicsMode(p);
  ShowText(p, 8);
  WaitKey(p);

  BeginEpisode(p);
}

// EpisodeNumber must be set before the call, since it decides whether the music is switched on.
// The player is installed first, so that MusicOn has one to act on.
void BeginEpisode(Program& p) {
  p.text.StartupPhase = 0;
  ResetPointer(p);
  InstallMusicPlayer(p);
  // An episode after the first is reached with the music on, as a player reaches it.
  if (p.story.EpisodeNumber != 0) MusicOn(p);
  LoadEpisode(p);
  LoadWorld(p, 0);
}

}  // namespace pp
