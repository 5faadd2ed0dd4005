#include "kit/run_length.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RunLengthDecode, RunsAndLiteralsIncludingEmptyLiterals) {
  // A run of three 0x41, an empty literal, a literal 0x10 0x20, a run of one 0x30.
  const Bytes stream = {3, 0x41, 0, 0, 0, 2, 0x10, 0x20, 1, 0x30};
  auto decoded = DecodeRunLength(stream, 6);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->bytes, (Bytes{0x41, 0x41, 0x41, 0x10, 0x20, 0x30}));
  EXPECT_EQ(decoded->stream_size, stream.size());
  EXPECT_EQ(decoded->excess, 0u);
}

TEST(RunLengthDecode, StopsInsideTheLastPacketAndCountsWhatIsLeft) {
  const Bytes stream = {2, 0x11, 5, 0x22, 9, 9};
  auto decoded = DecodeRunLength(stream, 4);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->bytes, (Bytes{0x11, 0x11, 0x22, 0x22}));
  EXPECT_EQ(decoded->stream_size, 4u);
  EXPECT_EQ(decoded->excess, 3u);
}

TEST(RunLengthDecode, TruncatedStreamsFailWithoutReadingOutside) {
  const Bytes cases[] = {{}, {3}, {1, 0x41}, {0, 4, 1, 2, 3}, {0}};
  for (const Bytes& stream : cases) {
    // A copy sized exactly to the stream, so ASan sees any read past it.
    const Bytes exact(stream);
    EXPECT_FALSE(DecodeRunLength(exact, 2)) << "stream of " << exact.size() << " bytes";
  }
}

struct SizeCase {
  Bytes input;
  std::size_t encoded_size;
};

TEST(RunLengthEncode, ChoosesTheFewestBytes) {
  const SizeCase cases[] = {
      {{}, 0},
      {{7}, 2},                              // a run of one beats a literal of one
      {{7, 8}, 4},                           // two runs or one literal: the same
      {{7, 8, 9}, 5},                        // a literal of three
      {Bytes(255, 5), 2},                    // the longest run
      {Bytes(256, 5), 4},                    // a run cannot pass 255
      {{1, 2, 3, 4, 4, 4, 4, 5, 6, 7}, 12},  // literal, run, literal
      {{1, 2, 3, 4, 4, 5, 6, 7}, 10},        // a pair is cheaper inside the literal
  };
  for (const SizeCase& c : cases) {
    const Bytes encoded = EncodeRunLength(c.input);
    EXPECT_EQ(encoded.size(), c.encoded_size) << "input of " << c.input.size() << " bytes";
    auto decoded = DecodeRunLength(encoded, c.input.size());
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->bytes, c.input);
    EXPECT_EQ(decoded->stream_size, encoded.size());
  }
}

TEST(RunLengthEncode, LongLiteralsSplitAt255) {
  Bytes input(600);
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<std::uint8_t>(i * 7 + 1);
  // Neighbours always differ, so: literals of 255, 255 and 90.
  const Bytes encoded = EncodeRunLength(input);
  EXPECT_EQ(encoded.size(), 600u + 6u);
  EXPECT_EQ(encoded[0], 0);
  EXPECT_EQ(encoded[1], 255);
  auto decoded = DecodeRunLength(encoded, input.size());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->bytes, input);
}

// The fewest stream bytes for bytes, trying every packet length at every place.
std::size_t ShortestEncoding(const Bytes& bytes) {
  const std::size_t n = bytes.size();
  std::vector<std::size_t> best(n + 1, 0);
  for (std::size_t i = n; i-- > 0;) {
    best[i] = SIZE_MAX;
    bool run = true;
    for (std::size_t k = 1; k <= 255 && i + k <= n; ++k) {
      best[i] = std::min(best[i], 2 + k + best[i + k]);
      run = run && bytes[i + k - 1] == bytes[i];
      if (run) best[i] = std::min(best[i], 2 + best[i + k]);
    }
  }
  return best[0];
}

TEST(RunLengthEncode, IsAsShortAsAnExhaustiveSearchAndRoundTrips) {
  std::mt19937 random(12345);
  for (int trial = 0; trial < 40; ++trial) {
    Bytes input;
    const std::size_t size = 1 + random() % 900;
    while (input.size() < size) {
      const std::uint8_t value = static_cast<std::uint8_t>(random() % 4);
      input.insert(input.end(), 1 + random() % (trial % 2 ? 3 : 300), value);
    }
    const Bytes encoded = EncodeRunLength(input);
    EXPECT_EQ(encoded.size(), ShortestEncoding(input)) << "trial " << trial;
    auto decoded = DecodeRunLength(encoded, input.size());
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->bytes, input);
    EXPECT_EQ(decoded->excess, 0u);
  }
}

}  // namespace
}  // namespace pp::kit
