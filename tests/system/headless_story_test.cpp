// The whole program in the headless runner on a small fixture story: title page, text 8, the
// first episode's presentation with its opening text, and the pointer answering the keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host/palette.h"
#include "host/png_writer.h"
#include "kit/story_folder.h"
#include "support/panelplay_run.h"

namespace pp {
namespace {

class HeadlessStoryTest : public ::testing::Test {
 protected:
  HeadlessStoryTest() {
    root_ = std::filesystem::temp_directory_path() /
            ("pp-system-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    for (const char* dir : {"data", "save", "snaps"})
      std::filesystem::create_directories(root_ / dir);
    story_ = kit::MinimalStory(2);
    // Two colours in every 8-pixel segment, different in every column and every row of cells, so
    // a swapped half, column or line cannot match.
    story_.title.pixels.assign(story_.title.pixels.size(), 0);
    for (int y = 0; y < story_.title.lines; ++y) {
      for (int x = 0; x < story_.title.width(); ++x) {
        const int left = (x / 8) % 16, right = (y / 8 + 3) % 16;
        story_.title.pixels[static_cast<std::size_t>(y) * story_.title.width() + x] =
            static_cast<std::uint8_t>(x % 8 < 4 ? left : right);
      }
    }
  }
  ~HeadlessStoryTest() override { std::filesystem::remove_all(root_); }

  testing::PanelplayResult Play(const std::string& script, const std::string& adapter = "E") {
    const kit::Status written = kit::WriteStoryFolder(story_, root_ / "data");
    EXPECT_TRUE(written.ok()) << written.error();
    std::ofstream(root_ / "input.txt") << script;
    return testing::RunPanelplay(
        "--headless --adapter " + adapter + " --data '" + (root_ / "data").string() +
        "' --save-dir '" + (root_ / "save").string() + "' --snapshots '" +
        (root_ / "snaps").string() + "' --input '" + (root_ / "input.txt").string() + "'");
  }
  host::Frame Snap(const std::string& name) {
    const auto frame = host::ReadPng(root_ / "snaps" / (name + ".png"));
    EXPECT_TRUE(frame.has_value()) << name;
    return frame.value_or(host::Frame{});
  }
  static std::uint32_t At(const host::Frame& f, int x, int y) {
    return f.rgb[static_cast<std::size_t>(y) * f.width + x];
  }
  // Whether any screen pixel of the logical cell has the colour.
  static bool CellHas(const host::Frame& f, int row, int column, std::uint32_t rgb) {
    for (int y = 8 * row; y < 8 * row + 8; ++y) {
      for (int x = 16 * column; x < 16 * column + 16; ++x) {
        if (At(f, x, y) == rgb) return true;
      }
    }
    return false;
  }

  std::filesystem::path root_;
  kit::StoryFolder story_;
};

constexpr std::uint32_t kYellow = host::kRgbiPalette[14];
constexpr std::uint32_t kWhite = host::kRgbiPalette[15];
constexpr std::uint32_t kBlack = host::kRgbiPalette[0];

TEST_F(HeadlessStoryTest, StartsAtTheTitleAndReachesThePresentationWithAPointer) {
  const auto run =
      Play("snap:title x Esc Space snap:text8 a snap:presentation Down Right snap:moved Esc Y\n");
  ASSERT_EQ(run.status, 0) << run.output;

  // The title page as the EGA shows it: every logical pixel two screen pixels of its colour.
  const host::Frame title = Snap("title");
  ASSERT_EQ(title.width, 640);
  ASSERT_EQ(title.height, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::uint32_t expected = host::kRgbiPalette[story_.title.at(x, y)];
      ASSERT_EQ(At(title, 2 * x, y), expected) << x << "," << y;
      ASSERT_EQ(At(title, 2 * x + 1, y), expected) << x << "," << y;
    }
  }

  // Text 8 alone on a black screen, where its position code puts it (row 19, column 11).
  const host::Frame text8 = Snap("text8");
  EXPECT_EQ(At(text8, 0, 0), kBlack);
  EXPECT_TRUE(CellHas(text8, 19, 11, kWhite));
  EXPECT_FALSE(CellHas(text8, 1, 1, kYellow));

  // The presentation: its picture in the window, the opening text, the pointer at row 1, col 1.
  const host::Frame presentation = Snap("presentation");
  EXPECT_EQ(At(presentation, 300, 100), host::kRgbiPalette[2]);
  EXPECT_TRUE(CellHas(presentation, 19, 11, kWhite));
  EXPECT_TRUE(CellHas(presentation, 1, 1, kYellow));
  EXPECT_FALSE(CellHas(presentation, 2, 2, kYellow));

  // Down and Right move it one cell each way, and the cell it left shows the picture again.
  const host::Frame moved = Snap("moved");
  EXPECT_TRUE(CellHas(moved, 2, 2, kYellow));
  EXPECT_FALSE(CellHas(moved, 1, 1, kYellow));
  EXPECT_EQ(At(moved, 16 + 8, 8 + 4), host::kRgbiPalette[2]);
}

// What one logical pixel of colour n (a pair of n and n) looks like on each adapter's monitor.
struct AdapterView {
  const char* letter;
  int width, height;
  int left, top;  // where the 320 x 200 logical screen starts
  int x_scale;    // screen pixels per logical pixel
  bool one_bit;   // lit when the colour number is 8 or more
};

TEST_F(HeadlessStoryTest, EveryAdapterShowsTheTitleAndThePresentationAsItsMonitorWould) {
  const AdapterView views[] = {
      {"E", 640, 200, 0, 0, 2, false},  {"A", 640, 200, 0, 0, 2, false},
      {"C", 640, 200, 0, 0, 2, true},   {"T", 320, 200, 0, 0, 1, false},
      {"H", 720, 348, 40, 74, 2, true},
  };
  for (const AdapterView& v : views) {
    std::filesystem::remove_all(root_ / "snaps");
    std::filesystem::create_directories(root_ / "snaps");
    const auto run = Play("snap:title Space a snap:presentation Esc Y\n", v.letter);
    ASSERT_EQ(run.status, 0) << v.letter << run.output;
    auto colour = [&](std::uint8_t n) {
      if (!v.one_bit) return host::kRgbiPalette[n];
      return n >= 8 ? kWhite : kBlack;
    };
    const host::Frame title = Snap("title");
    ASSERT_EQ(title.width, v.width) << v.letter;
    ASSERT_EQ(title.height, v.height) << v.letter;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        for (int half = 0; half < v.x_scale; ++half) {
          ASSERT_EQ(At(title, v.left + v.x_scale * x + half, v.top + y),
                    colour(story_.title.at(x, y)))
              << v.letter << " " << x << "," << y;
        }
      }
    }
    // The presentation's window is colour 2: dark on the one-bit adapters.
    const host::Frame presentation = Snap("presentation");
    EXPECT_EQ(At(presentation, v.left + v.x_scale * 150, v.top + 100), colour(2)) << v.letter;
  }
}

TEST_F(HeadlessStoryTest, AScriptUsedUpWhileTheGameWaitsEndsWithStatusThree) {
  const auto run = Play("Space a Down\n");
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_NE(run.output.find("status 3"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace pp
