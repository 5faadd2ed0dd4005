#include "pictures/episode_screens.h"

#include <gtest/gtest.h>

#include "picture_fixture.h"
#include "pictures/picture_bank.h"

namespace pp::testing {
namespace {

using OpList = std::vector<std::string>;

class EpisodeScreensTest : public PictureTest {
 protected:
  EpisodeScreensTest() {
    bank_.assign(kImageBankBytes, kUntouched);
    p_.pictures.ImageBank = bank_;
  }
};

TEST_F(EpisodeScreensTest, PresentationBuildsTheBackgroundAndThePortrait) {
  // The first picture is found at the start of the data area whatever index entry 0 says.
  Bytes image = BankImage({PlainPicture(40, 144, 0x11), PlainPicture(2, 8, 0x78)});
  image[0] = 0x40;
  folders_.Write("prese2.bin", BankFile(image));
  folders_.Write("prese0.bin", BankFile(BankImage({PlainPicture(40, 144, 0x22)})));
  p_.story.EpisodeNumber = 2;
  p_.input.PointerVisible = 1;
  p_.input.PointerCursor = {9, 9};
  ShowPresentation(p_);

  EXPECT_EQ(p_.pictures.ColourSet, 1);
  EXPECT_EQ(Ops(), (OpList{"ErasePointer", "DrawPictureWindow", "ShowPictureWindow",
                           "DrawPictureAt", "SavePointerBackground", "DrawPointer"}));
  const DriverCall& background = calls_[1];
  EXPECT_EQ(background.width, 320);
  EXPECT_EQ(background.height, 144);
  EXPECT_EQ(PlainColourOf(background.line_buffer), 0x11);
  EXPECT_EQ(calls_[3].args, (std::array<std::uint16_t, 4>{0, 144, 16, 8}));
  EXPECT_EQ(PlainColourOf(calls_[3].line_buffer), 0x78);
  EXPECT_EQ(p_.input.PointerCursor.row, 1);
  EXPECT_EQ(p_.input.PointerCursor.column, 1);
  EXPECT_EQ(p_.input.PointerVisible, 1);
}

TEST_F(EpisodeScreensTest, PresentationOfTheWrongSizeLeavesBackBufferAlone) {
  folders_.Write("prese1.bin",
                 BankFile(BankImage({PlainPicture(40, 200, 0x11), PlainPicture(1, 8, 0x78)})));
  p_.story.EpisodeNumber = 1;
  p_.input.PointerVisible = 1;
  ShowPresentation(p_);
  EXPECT_EQ(p_.pictures.ColourSet, 0);
  EXPECT_EQ(Ops(), (OpList{"ErasePointer", "ShowPictureWindow", "DrawPictureAt",
                           "SavePointerBackground", "DrawPointer"}));
}

TEST_F(EpisodeScreensTest, TitleIsEpisodeZerosBankInColourSetZero) {
  folders_.Write("garde0.bin", BankFile(BankImage({PlainPicture(40, 200, 0x33)})));
  folders_.Write("garde4.bin", BankFile(BankImage({PlainPicture(40, 200, 0x44)})));
  p_.story.EpisodeNumber = 4;
  p_.pictures.ColourSet = 1;
  ShowTitlePicture(p_);
  EXPECT_EQ(p_.story.EpisodeNumber, 0);
  EXPECT_EQ(p_.pictures.ColourSet, 0);
  EXPECT_EQ(Ops(), (OpList{"DrawFullScreenPicture", "ShowFullScreen"}));
  EXPECT_EQ(calls_[0].height, 200);
  EXPECT_EQ(PlainColourOf(calls_[0].line_buffer), 0x33);
}

}  // namespace
}  // namespace pp::testing
