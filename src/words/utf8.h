#pragma once
// Reading UTF-8 one character at a time, for whatever shows or measures text.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pp {

// The length of the valid UTF-8 sequence of a character of U+0080 or more at the start of
// `text`, with the character in *code; 0 for a byte that starts none (overlong forms,
// surrogates, code points past U+10FFFF, a sequence cut short).
inline std::size_t Utf8SequenceLength(std::string_view text, char32_t* code) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    c = c << 6 | (byte(i) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF) return 0;
  if (c >= 0xD800 && c <= 0xDFFF) return 0;
  *code = c;
  return length;
}

}  // namespace pp
