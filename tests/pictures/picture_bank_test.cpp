#include "pictures/picture_bank.h"

#include <gtest/gtest.h>

#include <cstring>

#include "picture_fixture.h"

namespace pp::testing {
namespace {

class PictureBankTest : public PictureTest {
 protected:
  PictureBankTest() {
    bank_.assign(kImageBankBytes, kUntouched);
    p_.pictures.ImageBank = bank_;
  }
};

// Payload bytes that differ from their neighbours and from the header's.
Bytes Payload(std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return out;
}

TEST_F(PictureBankTest, ReadsTheEpisodesFileBehindItsHeaderUpTo33000Bytes) {
  const Bytes payload = Payload(kImageBankBytes + 10);
  folders_.Write("image3.bin", BankFile(payload));
  folders_.Write("image0.bin", BankFile(Bytes(100, 0x01)));
  p_.story.EpisodeNumber = 3;
  char name[] = "image0.bin";
  LoadPictureBank(p_, name);
  EXPECT_STREQ(name, "image3.bin");
  EXPECT_EQ(p_.pictures.bank_bytes_loaded, kImageBankBytes);
  EXPECT_TRUE(std::equal(bank_.begin(), bank_.end(), payload.begin()));
}

TEST_F(PictureBankTest, ShortFileLeavesTheRestOfImageBank) {
  const Bytes payload = Payload(300);
  folders_.Write("prese0.bin", BankFile(payload));
  char name[] = "prese0.bin";
  LoadPictureBank(p_, name);
  EXPECT_EQ(p_.pictures.bank_bytes_loaded, 300);
  EXPECT_TRUE(std::equal(payload.begin(), payload.end(), bank_.begin()));
  EXPECT_EQ(bank_[300], kUntouched);
  EXPECT_EQ(bank_.back(), kUntouched);
  // Only what was read counts: index entry 150 lies beyond it.
  EXPECT_TRUE(BankPictureAddress(p_, 1).has_value());
  EXPECT_FALSE(BankPictureAddress(p_, 150).has_value());
}

TEST_F(PictureBankTest, IndexEntriesAreBigEndianOffsetsIntoTheDataArea) {
  Bytes image(kImageBankBytes, 0);
  image[0] = 0x12;
  image[1] = 0x34;
  image[254] = 0x00;
  image[255] = 0x07;
  std::copy(image.begin(), image.end(), bank_.begin());
  p_.pictures.bank_bytes_loaded = kImageBankBytes;
  EXPECT_EQ(BankPictureAddress(p_, 1), kDataAreaStart + 0x1234);
  EXPECT_EQ(BankPictureAddress(p_, 128), kDataAreaStart + 7);
  EXPECT_FALSE(BankPictureAddress(p_, 0).has_value());
  EXPECT_FALSE(BankPictureAddress(p_, 129).has_value());
}

TEST_F(PictureBankTest, ColourSetIsZeroInEpisodesOneThreeAndSix) {
  const std::uint8_t expected[] = {1, 0, 1, 0, 1, 1, 0, 1, 1};
  for (std::uint16_t episode = 0; episode < 9; ++episode) {
    p_.story.EpisodeNumber = episode;
    p_.pictures.ColourSet = 7;
    SelectColourSet(p_);
    EXPECT_EQ(p_.pictures.ColourSet, expected[episode]) << episode;
  }
}

}  // namespace
}  // namespace pp::testing
