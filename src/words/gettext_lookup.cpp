// The messages looked up in the GNU gettext catalogues through the C library's gettext (glibc's
// libintl), the language chosen as gettext chooses it. The web page has a lookup of its own
// (page_lookup.cpp).
#ifndef __EMSCRIPTEN__

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "words/catalogue_folder.h"
#include "words/translate.h"

namespace pp {
namespace {

constexpr const char* kDomain = "panelplay";

void BindCatalogues() {
  static const bool bound = [] {
    bindtextdomain(kDomain, CatalogueFolder().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    return true;
  }();
  (void)bound;
}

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

void ChooseLanguage(std::string_view code) {
  BindCatalogues();
  const std::string languages = code.empty() ? EnvironmentLanguages() : std::string(code);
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

#endif
