// The pointer rule on every adapter: each operation that draws on the screen takes a shown pointer
// off first and puts it back over what it drew, so that ErasePointer then gives the new content.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/adapter_fixture.h"
#include "display/font.h"

namespace pp::testing {
namespace {

class PointerRuleTest : public AdapterFixture, public ::testing::TestWithParam<AdapterCase> {
 protected:
  PointerRuleTest() : AdapterFixture(GetParam()) {
    for (int k = 0; k < 16; ++k) {
      SetPair(0, k, k, (k * 7 + 3) & 15);
    }
  }

  // A LineBuffer whose cell lines differ from each other and from those of another seed.
  void FillLineBuffer(int seed) {
    const std::span<std::uint8_t> buffer = p_.pictures.LineBuffer;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      buffer[i] = static_cast<std::uint8_t>(i * 37 + i / 7 + seed);
    }
  }

  void ShowPointerAt(CellPosition cell) {
    p_.input.PointerCursor = cell;
    p_.display.Driver.SavePointerBackground(p_);
    p_.display.Driver.DrawPointer(p_);
  }

  // The index of the first pixel in which the two frames differ, or -1.
  static long FirstDifference(const host::Frame& a, const host::Frame& b) {
    if (a.rgb.size() != b.rgb.size()) return 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
      if (a.rgb[i] != b.rgb[i]) return static_cast<long>(i);
    }
    return -1;
  }
};

TEST_P(PointerRuleTest, EveryScreenOperationRedrawsAShownPointerOverItsNewContent) {
  struct RuleCase {
    const char* name;
    CellPosition pointer;
    // What the operation draws from, made after the first picture is on screen.
    void (*prepare)(Program&);
    void (*draw)(Program&);
  };
  const RuleCase cases[] = {
      // Lines 164 to 171: the lower half of the pointer's cell and the upper half of the next, so
      // a pointer left on screen under the drawing would be saved as background.
      {"DrawPictureAt",
       {20, 15},
       [](Program&) {},
       [](Program& p) { p.display.Driver.DrawPictureAt(p, 120, 164, 8, 8); }},
      {"DrawChar",
       {20, 15},
       [](Program& p) {
         p.text.TextCursor = {20, 15};
         p.text.TextColour = 14;
       },
       [](Program& p) { p.display.Driver.DrawChar(p, 'A' - kFirstGlyphCode); }},
      {"ShowPictureWindow",
       {10, 15},
       [](Program& p) { p.display.Driver.DrawPictureWindow(p); },
       [](Program& p) { p.display.Driver.ShowPictureWindow(p); }},
      {"ShowFullScreen",
       {20, 15},
       [](Program& p) { p.display.Driver.DrawFullScreenPicture(p); },
       [](Program& p) { p.display.Driver.ShowFullScreen(p); }},
      {"ClearTextWindow",
       {20, 15},
       [](Program&) {},
       [](Program& p) { p.display.Driver.ClearTextWindow(p); }},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One picture on screen, another in LineBuffer (and BackBuffer) for the operation.
    const auto start = [&] {
      p_.display.Driver.SetGraphicsMode(p_);
      FillLineBuffer(5);
      p_.display.Driver.DrawFullScreenPicture(p_);
      p_.display.Driver.ShowFullScreen(p_);
      FillLineBuffer(91);
      c.prepare(p_);
    };

    // Without the pointer, then with the pointer drawn over the result: what is expected.
    start();
    c.draw(p_);
    const host::Frame drawn = Screen();
    ShowPointerAt(c.pointer);
    const host::Frame drawn_under_pointer = Screen();
    ASSERT_NE(FirstDifference(drawn, drawn_under_pointer), -1) << "the pointer must show";

    start();
    ShowPointerAt(c.pointer);
    p_.input.PointerVisible = 1;
    c.draw(p_);
    EXPECT_EQ(FirstDifference(Screen(), drawn_under_pointer), -1) << "pointer on top";
    p_.display.Driver.ErasePointer(p_);
    EXPECT_EQ(FirstDifference(Screen(), drawn), -1) << "erased onto the new content";
  }
}

INSTANTIATE_TEST_SUITE_P(AllAdapters, PointerRuleTest, ::testing::ValuesIn(kAllAdapters),
                         [](const auto& adapter) { return std::string(adapter.param.name); });

}  // namespace
}  // namespace pp::testing
