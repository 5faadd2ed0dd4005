/*
 * Follows a picture bank from a file on disk to decoded pixels. LoadPictureBank copies the file's
 * image into ImageBank and counts the bytes read, BankPictureAddress turns a picture number into
 * an address within them, and PictureDecoder unpacks from there into LineBuffer. The tests share
 * one program and its buffers, filled beforehand with a marker byte so that a test can tell what
 * was written. The choice of ColourSet by episode is checked on its own.
 */
#include "pictures/picture_bank.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kit/picture.h"
#include "kit/picture_bank.h"
#include "picture_fixture.h"
#include "pictures/picture_decoder.h"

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
  // The term i / 251 breaks the 256-byte period of i * 7: byte 0 is 0, but byte 256 is 1, so data
  // shifted by a whole page would not match.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return out;
}

TEST_F(PictureBankTest, ReadsTheEpisodesFileBehindItsHeaderUpTo33000Bytes) {
  const Bytes payload = Payload(kImageBankBytes + 10);
  folders_.Write("image3.bin", BankFile(payload));
  folders_.Write("image0.bin", BankFile(Bytes(100, 0x01)));
  p_.story.EpisodeNumber = 3;
  // A writable array is needed, because the load puts the episode's digit into the name itself.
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
  // Picture n has its entry at bytes 2 * (n - 1) and the one after, high byte first, so picture
  // 128 uses bytes 254 and 255.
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

// Two colours per 8-pixel line segment, both changing from line to line and column to column.
kit::Picture PatternPicture(int columns, int lines) {
  kit::Picture picture{columns, lines, {}};
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < 8 * columns; ++x) {
      const int column = x / 8;
      // The two colours differ by 4 * (column + y) + 1, which is odd, so they never coincide
      // modulo 16.
      const bool second = ((x * 5 + y) >> 1) & 1;
      picture.pixels.push_back(static_cast<std::uint8_t>(second ? (column * 7 + y * 5 + 1) % 16
                                                                : (column * 3 + y) % 16));
    }
  }
  return picture;
}

TEST_F(PictureBankTest, BankFromTheKitDecodesPixelForPixel) {
  const std::map<int, kit::Picture> pictures = {
      {1, PatternPicture(3, 16)}, {2, kit::SolidPicture(1, 8, 9)}, {128, PatternPicture(40, 200)}};
  const auto file = kit::EncodePictureBank(pictures);
  ASSERT_TRUE(file.ok()) << file.error();
  folders_.Write("image5.bin", *file);
  p_.story.EpisodeNumber = 5;
  char name[] = "image0.bin";
  LoadPictureBank(p_, name);
  for (const auto& [n, picture] : pictures) {
    SCOPED_TRACE(n);
    const auto address = BankPictureAddress(p_, n);
    ASSERT_TRUE(address.has_value());
    ASSERT_TRUE(PictureDecoder(p_, *address));
    EXPECT_EQ(p_.pictures.PictureWidth, picture.width());
    EXPECT_EQ(p_.pictures.PictureHeight, picture.lines);
    int wrong = 0;
    for (int y = 0; y < picture.lines; ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Each column is a strip of 4 bytes per line. With 16 lines, pixel (13, 2) lies in byte 64
        // + 8 + 2 = 74, and as x is odd, in its low half.
        const std::uint8_t byte = line_buffer_[(x / 8) * 4 * picture.lines + 4 * y + (x % 8) / 2];
        const int colour = x % 2 == 0 ? byte >> 4 : byte & 15;
        wrong += colour != picture.at(x, y);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PictureBankTest, ColourSetIsZeroInEpisodesOneThreeAndSix) {
  const std::uint8_t expected[] = {1, 0, 1, 0, 1, 1, 0, 1, 1};
  for (std::uint16_t episode = 0; episode < 9; ++episode) {
    p_.story.EpisodeNumber = episode;
    // Neither expected value is 7, so a call that left ColourSet alone would fail.
    p_.pictures.ColourSet = 7;
    SelectColourSet(p_);
    EXPECT_EQ(p_.pictures.ColourSet, expected[episode]) << episode;
  }
}

}  // namespace
}  // namespace pp::testing
