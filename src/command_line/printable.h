#pragma once
// Text from outside (a file, a command line) as a message may show it: every byte that is not
// printable ASCII nor part of a printable UTF-8 character (control bytes, DEL, C1 controls,
// direction marks, a byte of no valid UTF-8 sequence) as \xNN, so that an escape sequence in a bad
// token cannot reach the terminal, and a name in the user's own script still reads as it is
// written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "words/utf8.h"

namespace pp {

// The length of the valid UTF-8 sequence of a printable character at the start of `text` (a
// lead byte of 0x80 or more), or 0: no overlong forms, surrogates, code points past U+10FFFF,
// C1 controls or direction and line marks.
inline std::size_t PrintableUtf8Length(std::string_view text) {
  char32_t code = 0;
  const std::size_t length = Utf8SequenceLength(text, &code);
  if (length == 0) return 0;
  if (code <= 0x9F) return 0;
  // Marks that reorder or break the text around them, so that a message would read otherwise
  // than its bytes go: bidirectional controls and the line and paragraph separators.
  if (code == 0x200E || code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
      (code >= 0x2066 && code <= 0x2069)) {
    return 0;
  }
  return length;
}

inline std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += text[i++];
      continue;
    }
    const std::size_t length = byte >= 0x80 ? PrintableUtf8Length(text.substr(i)) : 0;
    if (length != 0) {
      shown += text.substr(i, length);
      i += length;
      continue;
    }
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0x0F];
    ++i;
  }
  return shown;
}

}  // namespace pp
