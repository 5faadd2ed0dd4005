#include "kit/picture_bank.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t IndexEntry(const Bytes& file, int number) {
  return static_cast<std::uint16_t>(file[5 + 2 * (number - 1)] << 8 | file[6 + 2 * (number - 1)]);
}

TEST(PictureBank, WritesBigEndianOffsetsAndReadsPicturesBack) {
  // A picture whose colour changes every line, so that it takes more than 255 bytes.
  Picture first = SolidPicture(40, 144, 3);
  for (std::size_t i = 0; i < first.pixels.size(); i += 320) {
    first.pixels[i] = static_cast<std::uint8_t>(i / 320 % 16);
  }
  Picture second = SolidPicture(2, 16, 9);
  second.pixels[0] = 14;
  const Picture last = SolidPicture(1, 8, 12);
  auto file = EncodePictureBank({{1, first}, {2, second}, {128, last}, {5, first}});
  ASSERT_TRUE(file) << file.error();
  const std::size_t first_size = EncodePicture(first)->size();
  const std::size_t second_size = EncodePicture(second)->size();
  ASSERT_GT(first_size, 255u);  // so the index's byte order shows
  EXPECT_EQ(IndexEntry(*file, 1), 0);
  EXPECT_EQ(IndexEntry(*file, 2), first_size);
  EXPECT_EQ(IndexEntry(*file, 5), 0);  // the same picture is stored once
  EXPECT_EQ(IndexEntry(*file, 128), first_size + second_size);

  auto bank = ReadPictureBank(*file);
  ASSERT_TRUE(bank) << bank.error();
  EXPECT_EQ(DecodeBankPicture(*bank, 1).value(), first);
  EXPECT_EQ(DecodeBankPicture(*bank, 2).value(), second);
  EXPECT_EQ(DecodeBankPicture(*bank, 5).value(), first);
  EXPECT_EQ(DecodeBankPicture(*bank, 128).value(), last);
  // Absent pictures point at the end of the data area.
  EXPECT_FALSE(DecodeBankPicture(*bank, 3));
  EXPECT_FALSE(DecodeBankPicture(*bank, 0));
  EXPECT_FALSE(DecodeBankPicture(*bank, 129));

  const auto entries = BankEntries(*bank);
  EXPECT_EQ(entries[1].offset, first_size);
  EXPECT_EQ(entries[1].size, second_size);
  EXPECT_TRUE(entries[1].error.empty());
  EXPECT_EQ(entries[2].size, 0u);
  EXPECT_FALSE(entries[2].error.empty());
}

TEST(PictureBank, ReadsOnlyWhatTheEngineReads) {
  Bytes file(5 + kImageBankBytes + 100, 0xAB);
  for (std::size_t i = 5; i < 5 + kPictureIndexBytes; ++i) file[i] = 0;
  auto bank = ReadPictureBank(file);
  ASSERT_TRUE(bank) << bank.error();
  EXPECT_EQ(bank->data.size(), kBankDataBytes);
  EXPECT_EQ(bank->header[4], 0xAB);
  EXPECT_FALSE(ReadPictureBank(Bytes(5 + kPictureIndexBytes - 1, 0)));
}

TEST(PictureBank, GarbageEntriesReportErrorsWithoutReadingOutside) {
  // Offsets into a small data area of noise: each entry either decodes or reports an error.
  Bytes file(5 + kPictureIndexBytes + 40);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 37 + 11);
  auto bank = ReadPictureBank(file);
  ASSERT_TRUE(bank);
  for (const BankEntry& entry : BankEntries(*bank)) {
    EXPECT_NE(entry.size == 0, entry.error.empty());
  }
}

TEST(PictureBank, RefusesPicturesPastTheDataArea) {
  // 40 x 200 pictures whose every segment differs in colour: far too big for one bank.
  std::map<int, Picture> pictures;
  for (int n = 1; n <= 10; ++n) {
    Picture p = SolidPicture(40, 200, 0);
    for (std::size_t i = 0; i < p.pixels.size(); i += 8) {
      p.pixels[i] = static_cast<std::uint8_t>((i / 8 + n) % 16);
    }
    pictures[n] = p;
  }
  EXPECT_FALSE(EncodePictureBank(pictures));
  EXPECT_FALSE(WritePictureBank({{0, Bytes{1}}}));
  EXPECT_FALSE(WritePictureBank({{3, Bytes{}}}));
}

}  // namespace
}  // namespace pp::kit
