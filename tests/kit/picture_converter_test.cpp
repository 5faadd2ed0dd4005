// The picture converter's two-colour rule, and its preview against the engine's own decoder and
// EGA driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "host/palette.h"
#include "host/scan_out.h"
#include "kit/picture_bank.h"
#include "kit/picture_converter.h"
#include "pictures/picture_decoder.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Pairs that mix two different RGBI colours for most numbers, so that a swapped pair or a
// missed odd-line exchange shows.
ColourTable MixedTable() {
  ColourTable table;
  for (int k = 0; k < 16; ++k) {
    table[k] =
        ColourPair{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>((k * 5 + 3) % 16)};
  }
  table[0] = {0, 0};
  table[15] = {15, 15};
  return table;
}

PngImage RgbImage(int width, int height, std::uint32_t (*colour)(int x, int y)) {
  PngImage image{width, height, false, {}, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      image.pixels.push_back(static_cast<std::uint8_t>(c >> 16));
      image.pixels.push_back(static_cast<std::uint8_t>(c >> 8));
      image.pixels.push_back(static_cast<std::uint8_t>(c));
    }
  }
  return image;
}

int ColoursIn(const Picture& p, int y, int x0) {
  std::set<int> colours;
  for (int x = x0; x < x0 + 8; ++x) colours.insert(p.at(x, y));
  return static_cast<int>(colours.size());
}

TEST(PictureConverter, ExactColoursConvertWithoutError) {
  const ColourTable table = MixedTable();
  const auto mixes = EgaMixes(table);
  // Two of the table's mixes per segment, changing along both axes.
  static std::array<std::uint32_t, 16> m;
  m = mixes;
  const PngImage image = RgbImage(32, 16, [](int x, int y) {
    return m[static_cast<std::size_t>(x % 8 < 3 ? (x / 8 + y) % 16 : (x / 8 * 7 + y + 5) % 16)];
  });
  const auto conversion = ConvertImage(image, table, false);
  ASSERT_TRUE(conversion) << conversion.error();
  EXPECT_EQ(conversion->inexact_segments, 0);
  EXPECT_EQ(conversion->rms_error, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(mixes[conversion->picture.at(x, y)],
                m[(x % 8 < 3 ? (x / 8 + y) % 16 : (x / 8 * 7 + y + 5) % 16)])
          << x << ", " << y;
    }
  }
}

TEST(PictureConverter, ThreeColoursInASegmentKeepTheBestTwo) {
  const ColourTable table = IdentityColourFile().tables[0];
  // Black, white and a pixel of near-white in each segment: near-white must become white, and
  // the error accepted is reported.
  for (const bool dither : {false, true}) {
    const PngImage image = RgbImage(16, 8, [](int x, int) -> std::uint32_t {
      return x % 8 < 4 ? 0x000000 : x % 8 == 7 ? 0xF0F0F0 : 0xFFFFFF;
    });
    const auto conversion = ConvertImage(image, table, dither);
    ASSERT_TRUE(conversion) << conversion.error();
    const Picture& p = conversion->picture;
    for (int y = 0; y < 8; ++y) {
      for (int x0 = 0; x0 < 16; x0 += 8) {
        EXPECT_LE(ColoursIn(p, y, x0), 2);
        EXPECT_EQ(p.at(x0, y), 0);
        EXPECT_EQ(p.at(x0 + 6, y), 15);
        EXPECT_EQ(p.at(x0 + 7, y), 15) << "dither " << dither;
      }
    }
    EXPECT_EQ(conversion->inexact_segments, 16);
    EXPECT_GT(conversion->rms_error, 0);
    EXPECT_TRUE(SplitPicture(p));
  }
}

TEST(PictureConverter, DitherMixesTwoColoursForAShadeBetween) {
  // Mid grey, with only black and white in the table.
  ColourTable bw;
  for (int k = 0; k < 16; ++k) bw[k] = k < 8 ? ColourPair{0, 0} : ColourPair{15, 15};
  const PngImage grey = RgbImage(8, 8, [](int, int) -> std::uint32_t { return 0x808080; });
  const auto plain = ConvertImage(grey, bw, false);
  const auto dithered = ConvertImage(grey, bw, true);
  ASSERT_TRUE(plain && dithered);
  int plain_white = 0;
  int dithered_white = 0;
  for (std::uint8_t c : plain->picture.pixels) plain_white += c >= 8;
  for (std::uint8_t c : dithered->picture.pixels) dithered_white += c >= 8;
  EXPECT_TRUE(plain_white == 0 || plain_white == 64);
  EXPECT_EQ(dithered_white, 32);
}

TEST(PictureConverter, PalettedImagesAreColourNumbersUnderTheRule) {
  const ColourTable table = IdentityColourFile().tables[0];
  PngImage image{16, 8, true, Bytes(128, 3), {}};
  image.pixels[9] = 12;
  const auto ok = ConvertImage(image, table, false);
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok->picture.at(9, 0), 12);
  EXPECT_EQ(ok->picture.at(8, 0), 3);

  image.pixels[16 * 5 + 10] = 12;
  image.pixels[16 * 5 + 14] = 7;
  const auto three = ConvertImage(image, table, false);
  ASSERT_FALSE(three);
  EXPECT_EQ(three.error(),
            "the line segment of pixels 8 to 15 on line 5 holds a third colour number (3, 12, 7); "
            "a segment holds at most two");
  image.pixels[16 * 5 + 14] = 16;
  const auto index = ConvertImage(image, table, false);
  ASSERT_FALSE(index);
  EXPECT_EQ(index.error(), "pixel (14, 5) has palette index 16; colour numbers are 0 to 15");

  for (const auto& [w, h] : {std::pair{12, 8}, {8, 12}, {328, 8}, {8, 208}}) {
    const auto bad = ConvertImage(PngImage{w, h, true, Bytes(static_cast<std::size_t>(w * h)), {}},
                                  table, false);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("8 to 320 pixels wide and 8 to 200 lines tall"), std::string::npos);
  }
}

// An image editor's palette: the set's colours in another order, or with one it does not show.
TEST(PictureConverter, APalettesColoursAreMatchedWhateverTheirOrder) {
  const ColourTable table = IdentityColourFile().tables[0];
  const std::array<std::uint32_t, 16> mixes = EgaMixes(table);
  // Colours 12 and 3 as palette entries 0 and 1, as a sorting editor leaves them.
  PngImage image{16, 8, true, Bytes(128, 1), {mixes[12], mixes[3]}};
  image.pixels[9] = 0;
  const auto sorted = ConvertImage(image, table, false);
  ASSERT_TRUE(sorted) << sorted.error();
  EXPECT_EQ(sorted->picture.at(9, 0), 12);
  EXPECT_EQ(sorted->picture.at(8, 0), 3);

  // The same picture for a set whose mixes are other colours (a lamplit episode) is read by
  // the story's set it was painted in; without that set, by index.
  const ColourTable lamplit = MixedTable();
  const std::array<ColourTable, 1> painted_in = {table};
  const auto relit = ConvertImage(image, lamplit, false, painted_in);
  ASSERT_TRUE(relit) << relit.error();
  EXPECT_EQ(relit->picture.at(9, 0), 12);
  EXPECT_EQ(relit->picture.at(8, 0), 3);
  const auto by_index = ConvertImage(image, lamplit, false);
  ASSERT_TRUE(by_index) << by_index.error();
  EXPECT_EQ(by_index->picture.at(9, 0), 0);

  // An entry past 15 whose colour the set lacks is named with the nearest the set has.
  image.palette.resize(18, mixes[3]);
  image.palette[17] = 0xFF5060;
  image.pixels[16 * 2 + 5] = 17;
  const auto foreign = ConvertImage(image, table, false);
  ASSERT_FALSE(foreign);
  EXPECT_EQ(foreign.error(),
            "pixel (5, 2) is #FF5060 (palette index 17), a colour this episode's colour set does "
            "not show; the nearest it has is colour 12 (#FF5555). Paint with the set's colours, "
            "or save the picture as RGB to have it converted");
}

TEST(PictureConverter, PreviewIsWhatTheEngineDrawsOnTheEga) {
  const ColourTable table = MixedTable();
  Picture picture = SolidPicture(3, 16, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      picture.pixels[static_cast<std::size_t>(y * 24 + x)] =
          static_cast<std::uint8_t>(x % 8 < 5 ? (x / 8 * 4 + y) % 16 : (y * 3 + 1) % 16);
    }
  }
  auto bank_file = EncodePictureBank({{1, picture}});
  ASSERT_TRUE(bank_file) << bank_file.error();

  platform::Machine machine(platform::DefaultMachineConfig());
  Program p(machine);
  const platform::DosResult line_block = machine.dos_memory.Allocate(4000);
  ASSERT_TRUE(line_block.ok());
  p.pictures.LineBuffer = machine.memory.Conventional(line_block.value, 4000 * 16);
  Bytes image_bank(kImageBankBytes, 0);
  const std::size_t loaded = std::min(bank_file->size() - kFileHeaderBytes, kImageBankBytes);
  std::copy_n(bank_file->begin() + kFileHeaderBytes, loaded, image_bank.begin());
  p.pictures.ImageBank = image_bank;
  p.pictures.bank_bytes_loaded = static_cast<std::uint16_t>(loaded);
  // The engine holds colour table 1 in bytes 32 to 63, each colour in the high nibble.
  p.pictures.ColourSet = 1;
  for (int k = 0; k < 16; ++k) {
    p.display.ColourFile[32 + 2 * k] = static_cast<std::uint8_t>(table[k].first << 4);
    p.display.ColourFile[33 + 2 * k] = static_cast<std::uint8_t>(table[k].second << 4);
  }
  p.display.Driver.SetGraphicsMode(p);
  ASSERT_TRUE(PictureDecoder(p, kPictureIndexBytes));
  // An odd line, so that the preview must exchange the pair's colours from its first line on.
  constexpr int kX = 40;
  constexpr int kY = 21;
  p.display.Driver.DrawPictureAt(p, kX, kY, p.pictures.PictureWidth, p.pictures.PictureHeight);
  const host::Frame frame = host::ScanOut(*machine.video);

  const Bytes preview = EgaPreviewRgb(picture, table, kY);
  ASSERT_EQ(preview.size(), 48u * 16 * 3);
  int wrong = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 48; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * 48 + x) * 3;
      const std::uint32_t expected =
          std::uint32_t{preview[at]} << 16 | std::uint32_t{preview[at + 1]} << 8 | preview[at + 2];
      wrong += frame.rgb[static_cast<std::size_t>((kY + y) * 640 + 2 * kX + x)] != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The line parity matters: the same picture from an even line looks different.
  EXPECT_NE(EgaPreviewRgb(picture, table, 0), preview);
}

}  // namespace
}  // namespace pp::kit
