#include "words/text_width.h"

namespace pp {

std::size_t TextWidth(std::string_view utf8) {
  std::size_t cells = 0;
  for (const char c : utf8) {
    // Continuation bytes (10xxxxxx) belong to the character before.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++cells;
  }
  return cells;
}

std::string PadToWidth(std::string_view utf8, std::size_t width) {
  std::string out(utf8);
  const std::size_t cells = TextWidth(utf8);
  if (cells < width) out.append(width - cells, ' ');
  return out;
}

}  // namespace pp
