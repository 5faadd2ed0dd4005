#pragma once
// The run-length packets of a picture's PixelStream and ColourStream: (c, v) yields v c times
// (c = 1..255); (0, L, L bytes) yields those bytes as they stand (L = 0 yields nothing).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

inline constexpr std::size_t kMaxPacketCount = 255;

// The shortest packet sequence that yields bytes: a byte costs 2 as a run of one and 3 as a
// literal of one, so literals pay only from three differing bytes on.
std::vector<std::uint8_t> EncodeRunLength(std::span<const std::uint8_t> bytes);

struct RunLengthDecode {
  std::vector<std::uint8_t> bytes;
  // Stream bytes up to the end of the packet that supplied the last byte.
  std::size_t stream_size = 0;
  // Bytes the last packet holds beyond those asked for.
  std::size_t excess = 0;
};

// Decodes count bytes from the start of stream. Fails when a packet runs past the stream's end
// or the stream ends before count bytes; never reads outside stream.
Result<RunLengthDecode> DecodeRunLength(std::span<const std::uint8_t> stream, std::size_t count);

}  // namespace pp::kit
