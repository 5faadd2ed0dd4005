// Pictures written by the kit, decoded by the engine's own PictureDecoder into LineBuffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "kit/picture_bank.h"
#include "pictures/picture_decoder.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The colour number of pixel (x, y) in LineBuffer: strips of 4 x lines bytes per column, the
// left pixel of each byte in the high nibble.
std::uint8_t LineBufferPixel(const Bytes& line_buffer, int lines, int x, int y) {
  const std::uint8_t b = line_buffer[(x / 8) * 4 * lines + 4 * y + (x % 8) / 2];
  return x % 2 == 0 ? b >> 4 : b & 15;
}

TEST(EngineDecoder, DrawsKitPicturesPixelForPixel) {
  // Two pictures of distinct sizes, each segment two colours that change along both axes.
  std::map<int, Picture> pictures;
  for (int n : {1, 2}) {
    Picture p = SolidPicture(n == 1 ? 3 : 40, n == 1 ? 16 : 200, 0);
    for (int y = 0; y < p.lines; ++y) {
      for (int x = 0; x < p.width(); ++x) {
        const int segment = (x / 8) * p.lines + y;
        p.pixels[y * p.width() + x] =
            static_cast<std::uint8_t>((x * 3 + y) % 5 < 2 ? segment % 16 : (segment * 7 + n) % 16);
      }
    }
    pictures[n] = p;
  }
  auto file = EncodePictureBank(pictures);
  ASSERT_TRUE(file) << file.error();

  platform::Machine machine(platform::DefaultMachineConfig());
  Program program(machine);
  Bytes image_bank(kImageBankBytes, 0);
  const std::size_t loaded = std::min(file->size() - kFileHeaderBytes, kImageBankBytes);
  std::copy_n(file->begin() + kFileHeaderBytes, loaded, image_bank.begin());
  program.pictures.ImageBank = image_bank;
  program.pictures.bank_bytes_loaded = static_cast<std::uint16_t>(loaded);
  Bytes line_buffer(32768, 0xEE);
  program.pictures.LineBuffer = line_buffer;
  auto bank = ReadPictureBank(*file);
  ASSERT_TRUE(bank);

  for (const auto& [n, picture] : pictures) {
    ASSERT_TRUE(PictureDecoder(program, kPictureIndexBytes + bank->PictureIndex[n - 1]));
    EXPECT_EQ(program.pictures.PictureWidth, picture.width());
    EXPECT_EQ(program.pictures.PictureHeight, picture.lines);
    int wrong = 0;
    for (int y = 0; y < picture.lines; ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        wrong += LineBufferPixel(line_buffer, picture.lines, x, y) != picture.at(x, y);
      }
    }
    EXPECT_EQ(wrong, 0) << "picture " << n;
  }
}

}  // namespace
}  // namespace pp::kit
