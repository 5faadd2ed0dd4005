#include "words/translate.h"

#include <libintl.h>

#include <cctype>
#include <clocale>
#include <cstddef>
#include <cstdlib>

#include "words/catalogue_folder.h"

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

constexpr const char* kDomain = "panelplay";

// po/LINGUAS lists the same (a test checks it).
constexpr std::string_view kShippedLanguages[] = {"en", "fr", "de", "es"};

void BindCatalogues() {
  static const bool bound = [] {
    bindtextdomain(kDomain, CatalogueFolder().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    return true;
  }();
  (void)bound;
}

std::string Text(std::string_view s) {
  return std::string(s);
}

#ifndef __EMSCRIPTEN__
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// LANGUAGE as the player's environment gave it: ChooseLanguage sets its own, told apart by
// its value.
std::string PlayersLanguageVariable(const std::string& ours) {
  static std::string players = Environment("LANGUAGE");
  const std::string now = Environment("LANGUAGE");
  if (ours.empty() || now != ours) players = now;
  return players;
}

// The value ChooseLanguage last gave LANGUAGE.
std::string& OurLanguageVariable() {
  static std::string ours;
  return ours;
}

// The languages gettext would try, from the environment: LANGUAGE over the locale, and nothing
// (English) under the C locale, where gettext ignores LANGUAGE.
std::string EnvironmentLanguages() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Environment(name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  const std::string language = PlayersLanguageVariable(OurLanguageVariable());
  return language.empty() ? locale : language;
}
#endif

}  // namespace

std::string Tr(std::string_view message, std::initializer_list<std::string_view> args) {
  // The empty message would look up the catalogue's header.
  if (message.empty()) return {};
  BindCatalogues();
  const std::string text(message);
  return FillArguments(dgettext(kDomain, text.c_str()), args);
}

std::string TrPlural(std::string_view singular, std::string_view plural, unsigned long count,
                     std::initializer_list<std::string_view> args) {
  BindCatalogues();
  // Without a translation gettext gives back one of the pointers it was given: the strings
  // must outlive its answer.
  const std::string one(singular);
  const std::string other(plural);
  return FillArguments(dngettext(kDomain, one.c_str(), other.c_str(), count), args,
                       std::to_string(count));
}

std::span<const std::string_view> ShippedLanguages() {
  return kShippedLanguages;
}

bool IsShippedLanguage(std::string_view code) {
  const std::size_t cut = code.find('_');
  const std::string_view language = code.substr(0, cut);
  if (cut != std::string_view::npos) {
    const std::string_view territory = code.substr(cut + 1);
    if (territory.size() != 2 || !std::isupper(static_cast<unsigned char>(territory[0])) ||
        !std::isupper(static_cast<unsigned char>(territory[1]))) {
      return false;
    }
  }
  for (const std::string_view shipped : kShippedLanguages) {
    if (language == shipped) return true;
  }
  return false;
}

void ChooseLanguage(std::string_view code) {
  BindCatalogues();
#ifdef __EMSCRIPTEN__
  // The page's C library takes any name for the messages' locale (without a code, LANG's, which
  // the page sets) and finds its catalogue by it.
  std::setlocale(LC_MESSAGES, code.empty() ? "" : Text(code).c_str());
#else
  const std::string languages = code.empty() ? EnvironmentLanguages() : Text(code);
  std::string& ours = OurLanguageVariable();
  if (languages.empty()) {
    const std::string players = PlayersLanguageVariable(ours);
    if (players.empty()) {
      unsetenv("LANGUAGE");
    } else {
      setenv("LANGUAGE", players.c_str(), 1);
    }
    ours.clear();
    std::setlocale(LC_MESSAGES, "C");
    return;
  }
  PlayersLanguageVariable(ours);
  setenv("LANGUAGE", languages.c_str(), 1);
  ours = languages;
  // The player's own locale when the system has it; otherwise C.UTF-8, which every Debian
  // system has and under which gettext follows LANGUAGE, so that a language is shown without
  // its locale installed. (Setting the locale also makes gettext forget the messages it found.)
  const char* set = std::setlocale(LC_MESSAGES, "");
  if (set == nullptr || std::string_view(set) == "C" || std::string_view(set) == "POSIX") {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
#endif
}

std::string CurrentLanguage() {
  BindCatalogues();
  // The header of the catalogue gettext found names its language; English has none.
  const std::string_view header = dgettext(kDomain, "");
  constexpr std::string_view kKey = "Language: ";
  const std::size_t at = header.find(kKey);
  if (at == std::string_view::npos) return "en";
  const std::size_t start = at + kKey.size();
  const std::size_t end = header.find_first_of("_\n", start);
  return std::string(header.substr(start, end - start));
}

}  // namespace pp
