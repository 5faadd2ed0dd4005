#pragma once
// A palette image's PNG, assembled here and compressed by libdeflate in one call over the whole
// image: no encoder context to set up for each snapshot, and smaller files than zlib's fastest.
#include <cstdint>
#include <span>
#include <vector>

namespace pp::host {

// The PNG of `height` rows of packed `bits`-per-pixel indices (each row whole bytes, no filter
// byte) over `palette` (0xRRGGBB, at most 2^bits entries), unfiltered. False when the
// compressor cannot be made.
bool EncodeIndexedPng(std::uint32_t width, std::uint32_t height, int bits,
                      std::span<const std::uint32_t> palette, std::span<const std::uint8_t> rows,
                      std::vector<std::uint8_t>* png);

}  // namespace pp::host
