// The web page's messages: the catalogue the page put into the program's file system
// (/locale/LL/LC_MESSAGES/panelplay.mo), read whole by MoCatalogue, the language from LANG,
// which the page sets. (The C library's own gettext maps the file, which the page's file system
// does not do soundly.)
#ifdef __EMSCRIPTEN__

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "words/catalogue_folder.h"
#include "words/mo_catalogue.h"
#include "words/translate.h"

namespace pp {
namespace {

// Far more than every message of the program in any language.
constexpr std::size_t kMaxCatalogueBytes = 4 << 20;

struct PageWords {
  std::string language = "en";
  std::optional<MoCatalogue> catalogue;
};

PageWords& Words() {
  static PageWords words;
  return words;
}

// The file's bytes when it is there and no larger than kMaxCatalogueBytes.
std::optional<std::string> ReadCatalogueFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxCatalogueBytes) return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string Tr(std::string_view message, std::initializer_list<std::string_view> args) {
  const std::optional<MoCatalogue>& catalogue = Words().catalogue;
  const std::vector<std::string>* forms = catalogue ? catalogue->Find(message) : nullptr;
  return FillArguments(forms != nullptr && !forms->front().empty() ? forms->front() : message,
                       args);
}

std::string TrPlural(std::string_view singular, std::string_view plural, unsigned long count,
                     std::initializer_list<std::string_view> args) {
  const std::optional<MoCatalogue>& catalogue = Words().catalogue;
  const std::vector<std::string>* forms = catalogue ? catalogue->Find(singular) : nullptr;
  std::string_view form = count == 1 ? singular : plural;
  if (forms != nullptr) {
    const std::size_t index = catalogue->FormFor(count);
    if (index < forms->size() && !(*forms)[index].empty()) form = (*forms)[index];
  }
  return FillArguments(form, args, std::to_string(count));
}

void ChooseLanguage(std::string_view code) {
  std::string name(code);
  if (name.empty()) {
    const char* lang = std::getenv("LANG");
    name = lang == nullptr ? "" : lang;
  }
  // "fr_CA.UTF-8": the language without its codeset, with its territory, then without it.
  name = name.substr(0, name.find_first_of(".@"));
  PageWords& words = Words();
  words = PageWords{};
  for (const std::string& candidate : {name, name.substr(0, name.find('_'))}) {
    if (candidate.empty() || !IsShippedLanguage(candidate)) continue;
    std::optional<std::string> bytes =
        ReadCatalogueFile(CatalogueFolder() + "/" + candidate + "/LC_MESSAGES/panelplay.mo");
    if (!bytes) continue;
    words.catalogue = MoCatalogue::Read(std::move(*bytes));
    if (words.catalogue) {
      words.language = candidate.substr(0, candidate.find('_'));
      return;
    }
  }
}

std::string CurrentLanguage() {
  return Words().language;
}

}  // namespace pp

#endif
