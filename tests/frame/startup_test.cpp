/*
 * Runs the program from its entry point on a simulated machine and looks at how it ends, what it
 * printed and what is on screen. A test fills the key queue and attaches the host before the run;
 * the host hands over a key when the console is polled empty and ends the run with status 77 when
 * none is left. RunToExit turns that exit into a return value, so 77 means the program got as far
 * as waiting for a key.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "display/driver.h"
#include "frame/entry.h"
#include "host/run_to_exit.h"
#include "host/scan_out.h"
#include "kit/story_folder.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "program/program.h"
#include "support/temp_folders.h"

namespace pp {
namespace {

// Status a test host ends the run with once its keys are used up and the program polls again.
constexpr int kWaitedForKey = 77;

class KeysThenStop : public platform::HostHooks {
 public:
  void OnConsolePoll(platform::Machine& machine) override {
    ++polls;
    // A byte still unread holds back the next key, so the queue is handed over one byte at a time.
    if (!machine.console.Empty()) return;
    // Terminate leaves the run, so front() below is not reached with an empty queue.
    if (keys.empty()) platform::Terminate(kWaitedForKey);
    machine.console.PushByte(keys.front());
    keys.pop_front();
  }
  std::deque<std::uint8_t> keys;
  int polls = 0;
};

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    const kit::Status written = kit::WriteStoryFolder(kit::MinimalStory(1), folders_.data());
    EXPECT_TRUE(written.ok()) << written.error();
  }

  platform::MachineConfig Config() const { return folders_.Config(false); }

  struct Run {
    int status;
    std::string output;
    int polls;
    platform::ScanMode mode;
  };
  Run Start(const platform::MachineConfig& config, const std::vector<std::string>& args,
            std::deque<std::uint8_t> keys = {}) {
    platform::Machine machine(config);
    machine.console.CaptureOutput(true);
    KeysThenStop host;
    host.keys = std::move(keys);
    machine.SetHost(&host);
    const int status = host::RunToExit([&]() -> int { RunProgram(machine, args); });
    // The machine and the host end with this call, so the results are copied out first.
    return {status, machine.console.CapturedOutput(), host.polls, machine.video->scan_mode()};
  }

  testing::TempFolders folders_{"pp-frame"};
};

TEST_F(StartupTest, ArgumentsDecideSilentlyWhetherTheProgramStarts) {
  struct Case {
    std::vector<std::string> args;
    bool starts;
  };
  // The first argument has to begin with an adapter letter in upper case and the second with PP;
  // what follows in either is ignored, as is a third argument.
  const Case cases[] = {
      {{"E", "PP"}, true}, {{"Ega", "PPlus"}, true}, {{"e", "PP"}, false}, {{}, false},
      {{"E"}, false},      {{"E", "P"}, false},      {{"E", "pP"}, false}, {{"X", "PP"}, false},
      {{"", "PP"}, false}, {{"E", "PP", "x"}, true},
  };
  for (const Case& c : cases) {
    const Run run = Start(Config(), c.args);
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    if (c.starts) {
      EXPECT_EQ(run.status, kWaitedForKey) << label;
      EXPECT_EQ(run.mode, platform::ScanMode::kEga640x200x16) << label;
    } else {
      EXPECT_EQ(run.status, 1) << label;
      EXPECT_EQ(run.polls, 0) << label;
      EXPECT_EQ(run.output, "") << label;
      EXPECT_EQ(run.mode, platform::ScanMode::kText80x25) << label;
    }
  }
}

TEST_F(StartupTest, RefusedMemoryBlockEndsWithTheAllocationMessage) {
  platform::MachineConfig config = Config();
  // Room for BackBuffer and LineBuffer, not for the text store.
  config.dos_pool_paragraphs = 8000 + 100;
  const Run run = Start(config, {"E", "PP"});
  EXPECT_EQ(run.output, "skar2: erreur d'allocation memoire\r\n\a");
  EXPECT_EQ(run.status, 8);
  EXPECT_EQ(run.mode, platform::ScanMode::kText80x25);
}

TEST_F(StartupTest, EveryHeapBlockThatDoesNotFitIsNamed) {
  struct Block {
    const char* name;
    std::uint32_t bytes;
  };
  const Block blocks[] = {{"ImageBank", 33000}, {"FlagTable", 256}, {"CheckpointFlags", 256},
                          {"ReplayLog", 4000},  {"Person", 80},     {"Animation", 336},
                          {"Zone", 168},        {"etat", 11880}};
  // Sum of the blocks already passed. The list has to follow the order of allocation, because a
  // heap one byte short of a block must still hold those before it: 32999 bytes fail at ImageBank,
  // 33255 at FlagTable.
  std::uint32_t before = 0;
  for (const Block& block : blocks) {
    platform::MachineConfig config = Config();
    config.near_heap_bytes = before + block.bytes - 1;
    const Run run = Start(config, {"E", "PP"});
    EXPECT_EQ(run.output, std::string(block.name) + " : errmem\r\n");
    EXPECT_EQ(run.status, 104) << block.name;
    EXPECT_EQ(run.mode, platform::ScanMode::kText80x25) << block.name;
    before += block.bytes;
  }
  platform::MachineConfig config = Config();
  // Exactly the total, 49976 bytes, is enough, so the blocks take no extra room.
  config.near_heap_bytes = before;
  EXPECT_EQ(Start(config, {"E", "PP"}).status, kWaitedForKey);
}

TEST_F(StartupTest, TitleWaitTakesOnlySpaceOrEnterAndTextEightAnyKey) {
  struct Case {
    std::deque<std::uint8_t> keys;
    std::uint32_t top_left;  // what the screen shows where the picture window begins
    bool in_game;
  };
  constexpr std::uint32_t kTitleBlue = 0x0000AA;
  constexpr std::uint32_t kBlack = 0x000000;
  constexpr std::uint32_t kPresentationGreen = 0x00AA00;
  // The keys x, 7 and Esc leave the title up; Enter or Space moves on to text 8, where q is enough
  // to start the game.
  const Case cases[] = {
      {{'x', '7', 27}, kTitleBlue, false},
      {{'x', '7', 27, 13}, kBlack, false},  // text 8, waiting for any key
      {{32}, kBlack, false},
      {{'x', '7', 27, 13, 'q'}, kPresentationGreen, true},
  };
  for (const Case& c : cases) {
    platform::Machine machine(Config());
    KeysThenStop host;
    host.keys = c.keys;
    machine.SetHost(&host);
    Program p(machine);
    EXPECT_EQ(host::RunToExit([&]() -> int { RunProgram(p, {"E", "PP"}); }), kWaitedForKey);
    EXPECT_EQ(host::ScanOut(*machine.video).rgb[0], c.top_left) << c.keys.size();
    EXPECT_EQ(p.text.StartupPhase, c.in_game ? 0 : 1) << c.keys.size();
    EXPECT_EQ(p.input.PointerVisible, c.in_game ? 1 : 0) << c.keys.size();
    if (c.in_game) {
      EXPECT_EQ(p.input.PointerCursor.row, 1);
      EXPECT_EQ(p.input.PointerCursor.column, 1);
    }
  }
}

// The cells DrawChar drew in during the test that runs now.
std::vector<CellPosition>* drawn_cells = nullptr;

TEST_F(StartupTest, TitleLinesAreCentredOrEndInTheLastColumn) {
  platform::Machine machine(Config());
  KeysThenStop host;
  machine.SetHost(&host);
  Program p(machine);
  std::vector<CellPosition> cells;
  drawn_cells = &cells;
  // Notes the cursor before the cell is drawn, then passes the glyph to the real E driver so the
  // run goes on as usual. The lambda captures nothing and reaches the vector through drawn_cells.
  p.display.Driver.DrawChar = [](Program& q, std::uint16_t glyph) {
    drawn_cells->push_back(q.text.TextCursor);
    DriverTemplate('E').DrawChar(q, glyph);
  };
  // With no key to give, the run ends at the title wait, once the five lines are drawn.
  EXPECT_EQ(host::RunToExit([&]() -> int { RunProgram(p, {"E", "PP"}); }), kWaitedForKey);
  drawn_cells = nullptr;
  // Each line's first column and length, by row; a line's cells follow one another.
  std::map<int, std::pair<int, int>> lines;
  for (const CellPosition& cell : cells) {
    // The first cell of a row fixes its start with length 0; later cells find that entry and leave
    // the start unchanged.
    auto [line, added] = lines.try_emplace(cell.row, cell.column, 0);
    // Start plus cells so far is the next column due: a line from column 5 with 3 cells drawn
    // expects column 8.
    EXPECT_EQ(cell.column, line->second.first + line->second.second) << "row " << cell.row;
    ++line->second.second;
  }
  ASSERT_EQ(lines.size(), 5u);
  for (const int row : {1, 2}) EXPECT_EQ(lines[row].first, 1) << row;
  // Centred in 40 columns, rounding down: 11 cells would start at (40 - 11) / 2 = 14.
  for (const int row : {11, 13}) EXPECT_EQ(lines[row].first, (40 - lines[row].second) / 2) << row;
  // The sum is one past the last cell, so 40 means the line ends in column 39.
  EXPECT_EQ(lines[20].first + lines[20].second, 40);
}

TEST_F(StartupTest, ColourFileMovesToTheHighNibbleExceptOnTandy) {
  std::vector<std::uint8_t> colours(64, 0);
  colours[0] = 0x0F;
  // The low nibble moves up and the old high nibble is dropped, so 0x1A becomes 0xA0. The other
  // two values have no high nibble and would not show that loss.
  colours[1] = 0x1A;
  colours[63] = 0x0C;
  for (char letter : {'E', 'T'}) {
    ASSERT_TRUE(folders_.Write(std::string(1, letter), colours)) << letter;
  }
  for (char letter : {'E', 'T'}) {
    platform::MachineConfig config = Config();
    config.adapter = letter == 'T' ? platform::AdapterKind::kTandy : platform::AdapterKind::kEga;
    platform::Machine machine(config);
    KeysThenStop host;
    machine.SetHost(&host);
    Program p(machine);
    EXPECT_EQ(host::RunToExit([&]() -> int {
                RunProgram(p, {std::string(1, letter), "PP"});
              }),
              kWaitedForKey);
    const bool tandy = letter == 'T';
    EXPECT_EQ(p.display.ColourFile[0], tandy ? 0x0F : 0xF0) << letter;
    EXPECT_EQ(p.display.ColourFile[1], tandy ? 0x1A : 0xA0) << letter;
    EXPECT_EQ(p.display.ColourFile[63], tandy ? 0x0C : 0xC0) << letter;
  }
}

}  // namespace
}  // namespace pp
