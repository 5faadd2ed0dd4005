// The tune notation and its byte code.
#include <gtest/gtest.h>

#include <vector>

#include "kit/tune_notation.h"

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TuneNotation, CompilesNotesLengthsOctavesAndRepeats) {
  const auto code = CompileTune(
      "// comment\n"
      "unit 8 len 5\n"
      "c1 d1 [ e2:10 r ]*2 hold\n"
      "d6 c#1\n",
      "tune.txt");
  ASSERT_TRUE(code) << code.error();
  // c1 is entry 0 (octave code 0x80, note 1); e2 is pitch 16, base 12 (0x88), note 5; d6 is
  // pitch 62, base 48 (0x81), note 15; c#1 needs base 0 again.
  EXPECT_EQ(*code, (Bytes{0xA8, 5, 0x80, 0xC1, 0xC3, 10, 0x88, 0xC5, 0xC0, 0xC5, 0xC0, 0xE0, 0x81,
                          0xCF, 0x80, 0xC2, 0xFF}));
}

TEST(TuneNotation, ErrorsNameFileAndLine) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"c1\nh2\n", "t.txt:2:1: 'h2' is no note"},
      {"c1 e6\n", "t.txt:1:4: 'e6' is no note (c1 to d6)"},
      {"\nlen 128\n", "t.txt:2:1: 'len' takes a number from 0 to 127"},
      {"unit\n", "t.txt:1:1: 'unit' takes a number from 0 to 31"},
      {"c1\n[ d1\n", "t.txt: a '[' is never closed"},
      {"c1 ]*2\n", "t.txt:1:4: ']' without its '['"},
      {"[ c1 ]*0\n", "t.txt:1:6: a repeat ends with ]*N"},
      {"c1:200\n", "t.txt:1:1: a length ':N' is 0 to 127"},
      {"len 3\nunit 2\n", "t.txt:2: "},  // no note before the restart: the player would hang
      {"c1\n[ c1 d1 ]*400\n", "t.txt:2:3: the tune passes the 800 bytes the player reads"},
  };
  for (const auto& c : cases) {
    const auto code = CompileTune(c.source, "t.txt");
    ASSERT_FALSE(code) << c.source;
    EXPECT_EQ(code.error().rfind(c.message, 0), 0u) << code.error();
  }
}

TEST(TuneNotation, EveryCodeReadsBackToItsBytes) {
  // Notes before any octave code, octave codes that alias base 0, notes with bit 4, holds other
  // than 0xE0, invalid octave codes and bytes behind the restart.
  const Bytes code{0xC3, 0x83, 0xC1, 0xDF, 0xA1, 0x7F, 0x84, 0xCF, 0xE5, 0xFE,
                   0x88, 0xC1, 0xFF, 0x89, 0xC2, 0xC4, 0x10, 0xFF, 0x80};
  const std::string notation = TuneNotation(code);
  const auto back = CompileTune(notation, "t.txt");
  ASSERT_TRUE(back) << back.error() << "\n" << notation;
  EXPECT_EQ(*back, code) << notation;
}

}  // namespace
}  // namespace pp::kit
