#include "kit/run_length.h"

#include <algorithm>
#include <limits>
#include <string>

namespace pp::kit {

std::vector<std::uint8_t> EncodeRunLength(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size();
  // cost[i]: fewest stream bytes that yield bytes[i..n); take[i]: length of the first packet,
  // literal[i]: whether it is a literal packet.
  std::vector<std::size_t> cost(n + 1, 0);
  std::vector<std::uint16_t> take(n + 1, 0);
  std::vector<bool> literal(n + 1, false);
  for (std::size_t i = n; i-- > 0;) {
    std::size_t best = std::numeric_limits<std::size_t>::max();
    std::size_t run = 1;
    while (run < kMaxPacketCount && i + run < n && bytes[i + run] == bytes[i]) ++run;
    for (std::size_t k = run; k >= 1; --k) {
      if (2 + cost[i + k] < best) {
        best = 2 + cost[i + k];
        take[i] = static_cast<std::uint16_t>(k);
        literal[i] = false;
      }
    }
    const std::size_t max_literal = std::min(kMaxPacketCount, n - i);
    // Longest first, so that ties go to long literals.
    for (std::size_t k = max_literal; k >= 1; --k) {
      if (2 + k + cost[i + k] < best) {
        best = 2 + k + cost[i + k];
        take[i] = static_cast<std::uint16_t>(k);
        literal[i] = true;
      }
    }
    cost[i] = best;
  }
  std::vector<std::uint8_t> out;
  out.reserve(cost[0]);
  for (std::size_t i = 0; i < n; i += take[i]) {
    if (literal[i]) {
      out.push_back(0);
      out.push_back(static_cast<std::uint8_t>(take[i]));
      out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + take[i]);
    } else {
      out.push_back(static_cast<std::uint8_t>(take[i]));
      out.push_back(bytes[i]);
    }
  }
  return out;
}

Result<RunLengthDecode> DecodeRunLength(std::span<const std::uint8_t> stream, std::size_t count) {
  RunLengthDecode result;
  result.bytes.reserve(count);
  std::size_t pos = 0;
  while (result.bytes.size() < count) {
    if (pos + 2 > stream.size()) {
      return Error{"stream ends at byte " + std::to_string(stream.size()) + " after " +
                   std::to_string(result.bytes.size()) + " of " + std::to_string(count) + " bytes"};
    }
    const std::size_t want = count - result.bytes.size();
    const std::uint8_t c = stream[pos];
    if (c != 0) {
      const std::size_t used = std::min<std::size_t>(c, want);
      result.bytes.insert(result.bytes.end(), used, stream[pos + 1]);
      result.excess = c - used;
      pos += 2;
      continue;
    }
    const std::size_t length = stream[pos + 1];
    if (pos + 2 + length > stream.size()) {
      return Error{"literal packet at byte " + std::to_string(pos) + " runs past the stream's end"};
    }
    const std::size_t used = std::min(length, want);
    result.bytes.insert(result.bytes.end(), stream.begin() + pos + 2,
                        stream.begin() + pos + 2 + used);
    result.excess = length - used;
    pos += 2 + length;
  }
  result.stream_size = pos;
  return result;
}

}  // namespace pp::kit
