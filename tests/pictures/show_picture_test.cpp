/*
 * Checks what reaches the display driver when a picture or an animation is shown. DrawBankPicture
 * decodes one bank picture, aligns and clips it and has it drawn; ShowPicture adds the decision
 * whether to restore the window first, runs animation frames and keeps the shown and story
 * records. The tests set program state, make the call and then read the recorded driver calls in
 * order. Pictures in the test bank carry their number as their colour, so the copied LineBuffer
 * tells which one was drawn.
 */
#include "pictures/show_picture.h"
#include "host/run_to_exit.h"

#include <gtest/gtest.h>

#include "picture_fixture.h"
#include "platform/program_exit.h"

namespace pp::testing {
namespace {

constexpr int kClipPicture = 60;

// Bank pictures 1 to 59 are 1 x 8 pictures whose colour byte is their number; picture 60 is
// 2 columns x 16 lines whose colour byte is 16 x column + line.
Bytes StoryBank() {
  std::vector<Bytes> pictures;
  // Pushed in ascending order from 1, so that picture k gets index entry k.
  for (int k = 1; k < kClipPicture; ++k)
    pictures.push_back(PlainPicture(1, 8, static_cast<std::uint8_t>(k)));
  Bytes colours;
  for (int f = 0; f < 32; ++f) colours.push_back(static_cast<std::uint8_t>(f));
  // The colours are all different and go into one literal packet of 32 bytes, while the pixel
  // bytes are all alike and fit one run.
  pictures.push_back(PictureBytes(2, 16, Repeat(32, 0x0F), Literal(colours)));
  return BankImage(pictures);
}

// The four bytes of a line with pixel byte 0x0F in colour byte f.
Bytes PlainLine(int f) {
  // Bits 0 to 2 with bit 7 on top give the first colour, bits 3 to 6 the second. For f = 24 that
  // is a = 0 and b = 3, so the line reads 00 00 33 33.
  const int a = (f >> 7) * 8 + (f & 7);
  const int b = (f >> 3) & 15;
  return {static_cast<std::uint8_t>(a * 0x11), static_cast<std::uint8_t>(a * 0x11),
          static_cast<std::uint8_t>(b * 0x11), static_cast<std::uint8_t>(b * 0x11)};
}

// Serves both as an animation frame to be stored and as a drawing found in the recorded calls, so
// the two can be compared directly.
struct Drawn {
  int picture;
  int x;
  int y;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

class ShowPictureTest : public PictureTest {
 protected:
  ShowPictureTest() {
    SetBank(StoryBank());
    p_.input.PointerCursor = {20, 5};
  }

  // Animation n: its frames as (picture, x, y), and a frame count that may say otherwise.
  void SetAnimation(int n, const std::vector<Drawn>& frames, int frame_count = -1) {
    // Records are 28 bytes and start with animation 50, so 51 begins at byte 28 and 61 is the last
    // of the twelve. Picture numbers start at byte 2, x words at 8 and y words at 18, low byte
    // first. Five frames fill a record to its end; a sixth would write its y into the next record.
    std::uint8_t* record = animations_.data() + (n - 50) * 28;
    std::fill(record, record + 28, 0);
    // The count byte can be set apart from the frames given, so that a test can claim more frames
    // than the record holds.
    record[0] = static_cast<std::uint8_t>(frame_count < 0 ? frames.size() : frame_count);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      record[2 + i] = static_cast<std::uint8_t>(frames[i].picture);
      record[8 + 2 * i] = static_cast<std::uint8_t>(frames[i].x);
      record[9 + 2 * i] = static_cast<std::uint8_t>(frames[i].x >> 8);
      record[18 + 2 * i] = static_cast<std::uint8_t>(frames[i].y);
      record[19 + 2 * i] = static_cast<std::uint8_t>(frames[i].y >> 8);
    }
  }

  std::vector<Drawn> DrawnPictures() const {
    std::vector<Drawn> drawn;
    // Works for pictures 1 to 59 only, since the number is recovered from a plain picture's
    // colours. Picture 52 has the colours 4 and 6, and 6 * 8 + 4 gives 52 again. The 8 x 8 size is
    // checked along the way, which the larger clip picture would fail.
    for (const DriverCall& call : calls_) {
      if (call.op == "DrawPictureAt") {
        EXPECT_EQ(call.args[2], 8);
        EXPECT_EQ(call.args[3], 8);
        drawn.push_back({PlainColourOf(call.line_buffer), call.args[0], call.args[1]});
      }
    }
    return drawn;
  }

  bool Restored() const {
    const std::vector<std::string> ops = Ops();
    return std::find(ops.begin(), ops.end(), "ShowPictureWindow") != ops.end();
  }
};

TEST_F(ShowPictureTest, DrawBankPictureRoundsXToTheNearestColumn) {
  // Halfway values go up: 4 becomes 8 and 12 becomes 16, while 3 and -3 both become 0.
  const std::pair<int, int> cases[] = {{3, 0}, {4, 8}, {6, 8}, {-3, 0}, {11, 8}, {12, 16}};
  for (const auto& [x, drawn_x] : cases) {
    calls_.clear();
    DrawBankPicture(p_, 5, static_cast<std::int16_t>(x), 144);
    EXPECT_EQ(DrawnPictures(), (std::vector<Drawn>{{5, drawn_x, 144}})) << x;
  }
}

TEST_F(ShowPictureTest, DrawBankPictureIgnoresNumbersAndIndexOutsideTheBank) {
  // Valid numbers run from 1 to 128, so these lie on both sides of the range.
  for (const int n : {0, -1, 129, 300}) DrawBankPicture(p_, static_cast<std::int16_t>(n), 0, 0);
  // Index entry 30 points past the loaded bytes; entry 40 is not loaded at all.
  bank_[2 * 29] = 0x7F;
  // With 70 bytes left, entries 1 to 35 are present. Entry 30 can be read, but its high byte 0x7F
  // makes an offset of at least 32512; entry 40 would start at byte 78.
  SetBank(Bytes(bank_.begin(), bank_.begin() + 70));
  DrawBankPicture(p_, 30, 0, 0);
  DrawBankPicture(p_, 40, 0, 0);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ShowPictureTest, PictureCrossingTheScreenEdgeIsDrawnAsFarAsItFits) {
  struct Case {
    int x, y;
    std::array<std::uint16_t, 4> args;
    int first_colour;  // colour byte of the first line left in LineBuffer
  };
  const Case cases[] = {
      {312, 192, {312, 192, 8, 8}, 0},
      {-8, -8, {0, 0, 8, 8}, 16 + 8},
      {0, 190, {0, 190, 16, 10}, 0},
  };
  for (const Case& c : cases) {
    calls_.clear();
    DrawBankPicture(p_, kClipPicture, static_cast<std::int16_t>(c.x),
                    static_cast<std::int16_t>(c.y));
    ASSERT_EQ(calls_.size(), 1u) << c.x;
    EXPECT_EQ(calls_[0].args, c.args);
    const int lines = c.args[3];
    // What is kept must have moved to the start of LineBuffer. Only the leftmost column drawn is
    // compared.
    for (int line = 0; line < lines; ++line) {
      const auto at = calls_[0].line_buffer.begin() + 4 * line;
      EXPECT_EQ(Bytes(at, at + 4), PlainLine(c.first_colour + line)) << c.x << " " << line;
    }
  }
  calls_.clear();
  // These positions are the first with nothing visible: one past the right edge, one past the
  // bottom, and a 16-pixel picture ending just left of column 0.
  DrawBankPicture(p_, kClipPicture, 320, 0);
  DrawBankPicture(p_, kClipPicture, 0, 200);
  DrawBankPicture(p_, kClipPicture, -16, 0);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ShowPictureTest, KeyPictureRuleDecidesWhetherTheWindowIsRestored) {
  SetAnimation(51, {{7, 40, 16}, {9, 80, 24}});
  // Bank picture 52 and animation 52 share a number. As a first frame, the bank picture must not
  // pass for the animation already shown, which the case with animation 55 checks.
  SetAnimation(55, {{52, 40, 16}});
  const std::vector<Drawn> animation_51 = {{7, 40, 16}, {9, 80, 24}};
  struct Case {
    const char* what;
    int shown, shown_x, shown_y;
    int n, x, y;
    int pointer_row, zone_active;
    bool restored;
    std::vector<Drawn> drawn;
  };
  // Pointer row 20 permits a restore, while rows 17 and 1 prevent it, as does an active zone
  // picture. An animation takes its positions from its record, so the x and y passed with 51 do
  // not appear among the drawings.
  const Case cases[] = {
      {"nothing shown yet", 255, 0, 0, 7, 40, 16, 20, 0, true, {{7, 40, 16}}},
      {"another picture", 6, 40, 16, 7, 40, 16, 20, 0, true, {{7, 40, 16}}},
      {"picture after animation", 51, 40, 16, 7, 40, 16, 20, 0, true, {{7, 40, 16}}},
      {"animation over its first frame", 7, 40, 16, 51, 1, 2, 20, 0, false, animation_51},
      {"first frame moved", 7, 48, 16, 51, 1, 2, 20, 0, true, animation_51},
      {"animation after animation", 52, 40, 16, 51, 1, 2, 20, 0, true, animation_51},
      {"animation after animation of the same first frame",
       52,
       40,
       16,
       55,
       0,
       0,
       20,
       0,
       true,
       {{52, 40, 16}}},
      {"pointer on row 17", 6, 0, 0, 7, 40, 16, 17, 0, false, {{7, 40, 16}}},
      {"pointer on row 1", 52, 0, 0, 51, 0, 0, 1, 0, false, animation_51},
      {"zone picture", 6, 0, 0, 7, 6, 144, 20, 1, false, {{7, 8, 144}}},
      {"already shown", 7, 0, 0, 7, 40, 16, 20, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_.clear();
    // ShowPicture changes these fields, so each case sets them afresh and does not depend on the
    // one before.
    p_.pictures.ShownPicture = static_cast<std::uint8_t>(c.shown);
    p_.pictures.ShownPictureX = static_cast<std::int16_t>(c.shown_x);
    p_.pictures.ShownPictureY = static_cast<std::int16_t>(c.shown_y);
    p_.input.PointerCursor.row = static_cast<std::uint16_t>(c.pointer_row);
    p_.pictures.ZonePictureActive = static_cast<std::uint8_t>(c.zone_active);
    ShowPicture(p_, static_cast<std::uint16_t>(c.n), static_cast<std::int16_t>(c.x),
                static_cast<std::int16_t>(c.y));
    EXPECT_EQ(Restored(), c.restored);
    if (c.restored) {
      // The restore has to come before the drawing, or it would not start from a restored window.
      EXPECT_EQ(Ops().front(), "ShowPictureWindow");
    }
    EXPECT_EQ(DrawnPictures(), c.drawn);
    EXPECT_EQ(p_.pictures.ShownPicture, c.n);
    // Only single pictures move the shown position.
    const bool single_drawn = c.n < 50 && !c.drawn.empty();
    // The position is kept as requested, not as rounded: the zone picture is drawn at x = 8 but
    // recorded at 6.
    EXPECT_EQ(p_.pictures.ShownPictureX, single_drawn ? c.x : c.shown_x);
    EXPECT_EQ(p_.pictures.ShownPictureY, single_drawn ? c.y : c.shown_y);
  }
}

TEST_F(ShowPictureTest, StoryPictureIsRecordedUnlessAZonePictureIsShown) {
  // Picture 7 counts as shown already, so nothing is drawn, yet the story record must still be
  // updated.
  p_.pictures.ShownPicture = 7;
  ShowPicture(p_, 7, -10, 20);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(p_.pictures.StoryPicture, 7);
  EXPECT_EQ(static_cast<std::int16_t>(p_.pictures.StoryPictureX), -10);
  EXPECT_EQ(p_.pictures.StoryPictureY, 20);

  p_.pictures.RecordStoryPicture = 0;
  ShowPicture(p_, 8, 6, 144);
  EXPECT_EQ(DrawnPictures(), (std::vector<Drawn>{{8, 8, 144}}));
  EXPECT_EQ(p_.pictures.StoryPicture, 7);
  EXPECT_EQ(p_.pictures.StoryPictureY, 20);
}

TEST_F(ShowPictureTest, NumbersOutsideOneToSixtyOneChangeNothing) {
  p_.pictures.ShownPicture = 9;
  // 62 is the first number past the last animation record.
  for (const int n : {0, 62, 255, 1000}) ShowPicture(p_, static_cast<std::uint16_t>(n), 1, 2);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(p_.pictures.ShownPicture, 9);
  EXPECT_EQ(p_.pictures.StoryPicture, 0);
  EXPECT_EQ(p_.pictures.StoryPictureX, 0);
}

TEST_F(ShowPictureTest, AnimationHidesThePointerOnceAroundItsFrames) {
  using OpList = std::vector<std::string>;
  p_.input.PointerVisible = 1;
  // Without frames, only the window restore and the pointer's own operations remain in the list.
  SetAnimation(53, {});
  ShowPicture(p_, 53, 0, 0);
  EXPECT_EQ(Ops(),
            (OpList{"ShowPictureWindow", "ErasePointer", "SavePointerBackground", "DrawPointer"}));
  EXPECT_EQ(p_.pictures.ShownPicture, 53);
  EXPECT_EQ(p_.input.PointerVisible, 1);

  // During a replay the pointer is left alone.
  calls_.clear();
  p_.replay.ReplayRunning = 1;
  SetAnimation(54, {{1, 0, 0}, {2, 8, 0}});
  ShowPicture(p_, 54, 0, 0);
  EXPECT_EQ(Ops(), (OpList{"ShowPictureWindow", "DrawPictureAt", "DrawPictureAt"}));
}

TEST_F(ShowPictureTest, FrameCountAboveFiveDrawsTheRecordsFiveFrames) {
  const std::vector<Drawn> frames = {{1, 0, 0}, {2, 8, 8}, {3, 16, 16}, {4, 24, 24}, {5, 32, 32}};
  // The last record of the table, so reading past it would leave the table.
  SetAnimation(61, frames, 200);
  p_.replay.ReplayRunning = 1;
  ShowPicture(p_, 61, 0, 0);
  EXPECT_EQ(DrawnPictures(), frames);
}

TEST_F(ShowPictureTest, LastPictureAtTheTopLeftOfEpisodeSixEndsTheStory) {
  p_.story.EpisodeNumber = 6;
  // Inside an animation the pointer is already hidden, and is not erased a second time.
  for (const std::uint8_t visible : {1, 0}) {
    SCOPED_TRACE(visible);
    calls_.clear();
    p_.input.PointerVisible = visible;
    // The keys are queued beforehand because the call ends the program instead of returning to the
    // test. All three must have been read by then.
    machine_.console.PushByte('y');
    machine_.console.PushByte(13);
    machine_.console.PushByte(27);
    // -1 when the final picture returns instead of ending the program.
    EXPECT_EQ(host::RunToExit([&] {
                DrawBankPicture(p_, 13, 2, 0);
                return -1;
              }),
              0);
    EXPECT_TRUE(machine_.console.Empty());
    // The x of 2 rounds to 0, so the picture still counts as being at the top left.
    EXPECT_EQ(DrawnPictures(), (std::vector<Drawn>{{13, 0, 0}}));
    const std::vector<std::string> expected_ops =
        visible ? std::vector<std::string>{"DrawPictureAt", "ErasePointer", "RestoreTextMode"}
                : std::vector<std::string>{"DrawPictureAt", "RestoreTextMode"};
    EXPECT_EQ(Ops(), expected_ops);
  }
}

TEST_F(ShowPictureTest, LastPictureElsewhereReturns) {
  struct Case {
    int x, y, episode;
  };
  // Each case misses one condition: x = 5 rounds to 8, y is 1, or the episode is 5.
  for (const Case c : {Case{5, 0, 6}, Case{2, 1, 6}, Case{2, 0, 5}}) {
    calls_.clear();
    p_.story.EpisodeNumber = static_cast<std::uint16_t>(c.episode);
    DrawBankPicture(p_, 13, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y));
    EXPECT_EQ(Ops(), (std::vector<std::string>{"DrawPictureAt"}));
  }
}

}  // namespace
}  // namespace pp::testing
