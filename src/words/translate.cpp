#include "words/translate.h"

#include <cstddef>

namespace pp {

std::string FillArguments(std::string_view text, std::initializer_list<std::string_view> args,
                          std::string_view count) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '{') {
      const std::size_t close = text.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view name = text.substr(i + 1, close - i - 1);
        if (name == "n" && !count.empty()) {
          out += count;
          i = close;
          continue;
        }
        std::size_t index = 0;
        bool number = !name.empty() && name.size() <= 2;
        for (const char d : name) {
          number = number && d >= '0' && d <= '9';
          index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        if (number && index >= 1 && index <= args.size()) {
          out += *(args.begin() + (index - 1));
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

std::string Tr(std::string_view message, std::initializer_list<std::string_view> args) {
  return FillArguments(message, args);
}

std::string TrPlural(std::string_view singular, std::string_view plural, unsigned long count,
                     std::initializer_list<std::string_view> args) {
  return FillArguments(count == 1 ? singular : plural, args, std::to_string(count));
}

}  // namespace pp
