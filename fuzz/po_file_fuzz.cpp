// PO files: the input read as a story's translation. What reads is written back and must read
// the same, and every translation is laid out as a text, at the lines its pieces came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kit/po_file.h"
#include "kit/text_layout.h"
#include "kit/text_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pp::kit;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = ParsePo(text, "po/fr.po");
  if (!entries) return 0;
  for (const PoEntry& entry : *entries) {
    const auto again = ParsePo(WritePoEntry(entry), "again.po");
    if (!again || again->size() != 1 || (*again)[0].id != entry.id ||
        (*again)[0].translation != entry.translation || (*again)[0].context != entry.context ||
        (*again)[0].fuzzy != entry.fuzzy) {
      std::abort();
    }
    std::vector<std::string_view> body;
    std::vector<int> lines;
    const std::string_view all = entry.translation;
    for (std::size_t pos = 0;;) {
      const std::size_t end = std::min(all.find('\n', pos), all.size());
      body.push_back(all.substr(pos, end - pos));
      lines.push_back(entry.LineOf(pos));
      if (end == all.size()) break;
      pos = end + 1;
    }
    SourceText parsed;
    std::vector<std::string> faults;
    ParseTextBody(
        body, "po/fr.po", [&](std::size_t k) { return lines[k]; }, false, parsed, faults);
    if (parsed.lines.size() != parsed.bytes.size()) std::abort();
    LayOutText(parsed.bytes);
  }
  return 0;
}
