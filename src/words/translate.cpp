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

namespace {

// po/LINGUAS lists the same (a test checks it).
constexpr std::string_view kShippedLanguages[] = {"en", "fr", "de", "es"};

}  // namespace

std::span<const std::string_view> ShippedLanguages() {
  return kShippedLanguages;
}

std::string ShippedLanguageList() {
  std::string list;
  for (const std::string_view language : kShippedLanguages) {
    list += (list.empty() ? "" : ", ") + std::string(language);
  }
  return list;
}

bool IsLanguageCode(std::string_view code) {
  const std::size_t cut = code.find('_');
  const std::string_view language = code.substr(0, cut);
  if (language.size() < 2 || language.size() > 3) return false;
  for (const char c : language) {
    if (c < 'a' || c > 'z') return false;
  }
  if (cut == std::string_view::npos) return true;
  const std::string_view territory = code.substr(cut + 1);
  return territory.size() == 2 && territory[0] >= 'A' && territory[0] <= 'Z' &&
         territory[1] >= 'A' && territory[1] <= 'Z';
}

bool IsShippedLanguage(std::string_view code) {
  if (!IsLanguageCode(code)) return false;
  const std::string_view language = code.substr(0, code.find('_'));
  for (const std::string_view shipped : kShippedLanguages) {
    if (language == shipped) return true;
  }
  return false;
}

}  // namespace pp
