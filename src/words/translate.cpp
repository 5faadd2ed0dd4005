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

namespace {

// One language of a code: "ll" or "lll", then "_CC" or "-CC" for a territory, ".codeset" and
// "@modifier" as a locale name has them. Its language in *language.
bool IsOneLanguage(std::string_view entry, std::string_view* language) {
  entry = entry.substr(0, entry.find_first_of(".@"));
  const std::size_t cut = entry.find_first_of("_-");
  *language = entry.substr(0, cut);
  if (language->size() < 2 || language->size() > 3) return false;
  for (const char c : *language) {
    if (c < 'a' || c > 'z') return false;
  }
  if (cut == std::string_view::npos) return true;
  const std::string_view territory = entry.substr(cut + 1);
  return territory.size() == 2 && territory[0] >= 'A' && territory[0] <= 'Z' &&
         territory[1] >= 'A' && territory[1] <= 'Z';
}

// Calls `each` with the language of every entry of a code ("de:fr" has two), while it returns
// false; false when an entry is no language.
template <typename Each>
bool ForEachLanguage(std::string_view code, Each each) {
  if (code.empty()) return false;
  while (true) {
    const std::size_t colon = code.find(':');
    std::string_view language;
    if (!IsOneLanguage(code.substr(0, colon), &language)) return false;
    if (each(language)) return true;
    if (colon == std::string_view::npos) return true;
    code.remove_prefix(colon + 1);
  }
}

}  // namespace

bool IsLanguageCode(std::string_view code) {
  return ForEachLanguage(code, [](std::string_view) { return false; });
}

bool IsShippedLanguage(std::string_view code) {
  bool shipped = false;
  const bool code_ok = ForEachLanguage(code, [&shipped](std::string_view language) {
    for (const std::string_view s : kShippedLanguages) shipped = shipped || language == s;
    return shipped;
  });
  return code_ok && shipped;
}

}  // namespace pp
