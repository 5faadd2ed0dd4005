/*
 * Runs the presentation and title screens against bank files built on the spot, and checks the
 * order of the driver calls and the pixel data handed over. Every picture has a single colour, so
 * one byte of a line buffer tells which picture, and from which episode's file, reached the
 * driver.
 */
#include "pictures/episode_screens.h"

#include <gtest/gtest.h>

#include "kit/picture.h"
#include "kit/picture_bank.h"
#include "picture_fixture.h"
#include "pictures/picture_bank.h"

namespace pp::testing {
namespace {

using OpList = std::vector<std::string>;

// A bank file of solid pictures: number, columns, lines, colour.
Bytes SolidBank(std::initializer_list<std::array<int, 4>> pictures) {
  std::map<int, kit::Picture> bank;
  for (const auto& [n, columns, lines, colour] : pictures) {
    // Two pixels share a byte, so colour 7 appears in the line buffers as 0x77.
    bank[n] = kit::SolidPicture(columns, lines, static_cast<std::uint8_t>(colour));
  }
  return *kit::EncodePictureBank(bank);
}

class EpisodeScreensTest : public PictureTest {
 protected:
  EpisodeScreensTest() {
    bank_.assign(kImageBankBytes, kUntouched);
    p_.pictures.ImageBank = bank_;
  }
};

TEST_F(EpisodeScreensTest, PresentationBuildsTheBackgroundAndThePortrait) {
  // The first picture is found at the start of the data area whatever index entry 0 says.
  Bytes file = SolidBank({{1, 40, 144, 1}, {2, 2, 8, 7}});
  file[kFileHeaderBytes] = 0x40;
  folders_.Write("prese2.bin", file);
  // This second bank differs in colour: had it been opened instead, the buffers would hold 0x22.
  folders_.Write("prese0.bin", SolidBank({{1, 40, 144, 2}, {2, 2, 8, 2}}));
  p_.story.EpisodeNumber = 2;
  p_.input.PointerVisible = 1;
  // The pointer starts visible and away from its final cell, so the test sees it erased first and
  // then drawn again at row 1, column 1.
  p_.input.PointerCursor = {9, 9};
  ShowPresentation(p_);

  EXPECT_EQ(p_.pictures.ColourSet, 1);
  EXPECT_EQ(Ops(), (OpList{"ErasePointer", "DrawPictureWindow", "ShowPictureWindow",
                           "DrawPictureAt", "SavePointerBackground", "DrawPointer"}));
  const DriverCall& background = calls_[1];
  EXPECT_EQ(background.width, 320);
  EXPECT_EQ(background.height, 144);
  EXPECT_EQ(background.line_buffer[0], 0x11);
  EXPECT_EQ(background.line_buffer[4 * 40 * 144 - 1], 0x11);
  // The portrait sits directly below the 144 background lines, and its 2 columns are 16 pixels
  // wide.
  EXPECT_EQ(calls_[3].args, (std::array<std::uint16_t, 4>{0, 144, 16, 8}));
  EXPECT_EQ(calls_[3].line_buffer[0], 0x77);
  EXPECT_EQ(calls_[3].line_buffer[63], 0x77);
  EXPECT_EQ(p_.input.PointerCursor.row, 1);
  EXPECT_EQ(p_.input.PointerCursor.column, 1);
  EXPECT_EQ(p_.input.PointerVisible, 1);
}

TEST_F(EpisodeScreensTest, PresentationOfTheWrongSizeLeavesBackBufferAlone) {
  folders_.Write("prese1.bin", SolidBank({{1, 40, 200, 1}, {2, 1, 8, 7}}));
  p_.story.EpisodeNumber = 1;
  p_.input.PointerVisible = 1;
  ShowPresentation(p_);
  EXPECT_EQ(p_.pictures.ColourSet, 0);
  // With 200 lines instead of 144 the background is not drawn into the window, yet the window is
  // still shown and the portrait still follows.
  EXPECT_EQ(Ops(), (OpList{"ErasePointer", "ShowPictureWindow", "DrawPictureAt",
                           "SavePointerBackground", "DrawPointer"}));
}

TEST_F(EpisodeScreensTest, TitleIsEpisodeZerosBankInColourSetZero) {
  folders_.Write("garde0.bin", SolidBank({{1, 40, 200, 3}}));
  folders_.Write("garde4.bin", SolidBank({{1, 40, 200, 4}}));
  p_.story.EpisodeNumber = 4;
  p_.pictures.ColourSet = 1;
  ShowTitlePicture(p_);
  // The call overwrites the episode number, so a caller that needs the old one must keep it or set
  // it again.
  EXPECT_EQ(p_.story.EpisodeNumber, 0);
  EXPECT_EQ(p_.pictures.ColourSet, 0);
  EXPECT_EQ(Ops(), (OpList{"DrawFullScreenPicture", "ShowFullScreen"}));
  EXPECT_EQ(calls_[0].height, 200);
  // 0x33 comes from garde0.bin; the file of episode 4, the number set before the call, would give
  // 0x44.
  EXPECT_EQ(calls_[0].line_buffer[0], 0x33);
  EXPECT_EQ(calls_[0].line_buffer[4 * 40 * 200 - 1], 0x33);
}

}  // namespace
}  // namespace pp::testing
