#include "kit/run_length.h"

#include <algorithm>
#include <deque>
#include <string>

namespace pp::kit {

std::vector<std::uint8_t> EncodeRunLength(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size();
  // cost[i]: fewest stream bytes that yield bytes[i..n); take[i]: length of the first packet,
  // literal[i]: whether it is a literal packet. cost never grows with i (dropping a first byte
  // never costs more), so a run is best taken whole, and a literal to j costs
  // 2 + (j - i) + cost[j]: the best j is the window minimum of j + cost[j].
  std::vector<std::size_t> cost(n + 1, 0);
  std::vector<std::uint8_t> take(n + 1, 0);
  std::vector<std::uint8_t> literal(n + 1, 0);
  // Literal ends j in i + 1 .. i + 255, j + cost[j] not decreasing from back to front, so the
  // back is the minimum and, among equals, the longest literal.
  std::deque<std::size_t> ends;
  std::size_t run = 0;
  for (std::size_t i = n; i-- > 0;) {
    const std::size_t j = i + 1;
    while (!ends.empty() && ends.front() + cost[ends.front()] > j + cost[j]) ends.pop_front();
    ends.push_front(j);
    while (ends.back() > i + kMaxPacketCount) ends.pop_back();
    run = (j < n && bytes[j] == bytes[i]) ? std::min(run + 1, kMaxPacketCount) : 1;

    const std::size_t run_cost = 2 + cost[i + run];
    const std::size_t end = ends.back();
    const std::size_t literal_cost = 2 + (end - i) + cost[end];
    if (run_cost <= literal_cost) {
      cost[i] = run_cost;
      take[i] = static_cast<std::uint8_t>(run);
    } else {
      cost[i] = literal_cost;
      take[i] = static_cast<std::uint8_t>(end - i);
      literal[i] = 1;
    }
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
