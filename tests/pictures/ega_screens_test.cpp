// The title page and an episode's presentation through the EGA driver, as the monitor shows them.
#include <gtest/gtest.h>

#include <map>

#include "frame/startup.h"
#include "host/palette.h"
#include "host/scan_out.h"
#include "interaction/pointer.h"
#include "kit/picture.h"
#include "kit/picture_bank.h"
#include "picture_fixture.h"
#include "pictures/episode_screens.h"

namespace pp::testing {
namespace {

// Two colours in most 8-pixel segments, changing with the column and the line.
int PatternColour(int x, int y) {
  return x % 8 < 3 ? (x / 8 + y) % 16 : (x / 8 * 3 + y / 8) % 16;
}

kit::Picture PatternPicture(int lines) {
  kit::Picture picture{40, lines, {}};
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < 320; ++x)
      picture.pixels.push_back(static_cast<std::uint8_t>(PatternColour(x, y)));
  }
  return picture;
}

class EgaScreensTest : public ::testing::Test {
 protected:
  EgaScreensTest() : machine_(folders_.Config(true)), p_(machine_) {
    AllocateSegments(p_);
    bank_.assign(33000, 0);
    p_.pictures.ImageBank = bank_;
    // Colour set 0 shows colour k as k, colour set 1 as 15 - k, both without dither.
    for (int k = 0; k < 16; ++k) {
      p_.display.ColourFile[2 * k] = p_.display.ColourFile[2 * k + 1] =
          static_cast<std::uint8_t>(k << 4);
      p_.display.ColourFile[32 + 2 * k] = p_.display.ColourFile[33 + 2 * k] =
          static_cast<std::uint8_t>((15 - k) << 4);
    }
    p_.display.Driver.SetGraphicsMode(p_);
  }

  // Logical pixels whose two screen pixels don't both show the expected colour.
  template <typename Expected>
  int WrongPixels(Expected expected) const {
    const host::Frame frame = host::ScanOut(*machine_.video);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int colour = expected(x, y);
        if (colour < 0) continue;
        const std::uint32_t rgb = host::kRgbiPalette[colour];
        wrong += frame.rgb[640 * y + 2 * x] != rgb || frame.rgb[640 * y + 2 * x + 1] != rgb;
      }
    }
    return wrong;
  }

  TempFolders folders_{"pp-pictures"};
  platform::Machine machine_;
  Program p_;
  Bytes bank_;
};

TEST_F(EgaScreensTest, TitlePageFillsTheScreenInColourSetZero) {
  folders_.Write("garde0.bin", *kit::EncodePictureBank({{1, PatternPicture(200)}}));
  p_.story.EpisodeNumber = 3;
  ShowTitlePicture(p_);
  EXPECT_EQ(WrongPixels(PatternColour), 0);
}

TEST_F(EgaScreensTest, PresentationShowsBackgroundPortraitAndPointer) {
  folders_.Write("prese4.bin", *kit::EncodePictureBank(
                                   {{1, PatternPicture(144)}, {2, kit::SolidPicture(2, 8, 5)}}));
  p_.story.EpisodeNumber = 4;
  ResetPointer(p_);
  ShowPresentation(p_);
  EXPECT_EQ(WrongPixels([](int x, int y) {
              // The pointer's cell, row 1 column 1, is the driver's to draw.
              if (y / 8 == 1 && x / 8 == 1) return -1;
              if (y < 144) return 15 - PatternColour(x, y);
              return y < 152 && x < 16 ? 15 - 5 : 0;
            }),
            0);
  EXPECT_EQ(p_.input.PointerVisible, 1);
}

}  // namespace
}  // namespace pp::testing
