#pragma once
// Text from outside (a file, a command line) as a message may show it: control bytes and DEL as
// \xNN, so that an escape sequence in a bad token cannot reach the terminal.
#include <string>
#include <string_view>

namespace pp {

inline std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace pp
