/*
 * Parses a compiled message catalogue held in memory into a map from message to translated forms,
 * then answers lookups from it. Read checks the magic number, takes the string count and the two
 * table offsets from the header, and walks both tables in step, giving up at the first entry that
 * fails its bounds checks. The header entry's plural rule sets the flag that FormFor later uses to
 * pick an index into what Find returns.
 */
#include "words/mo_catalogue.h"

#include <cstdint>

namespace pp {
namespace {

constexpr std::uint32_t kMagic = 0x950412DE;
constexpr std::uint32_t kSwappedMagic = 0xDE120495;

// The result has at least one element, even for empty text, so callers may take front() of a found
// message.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t nul = text.find('\0'); nul != std::string_view::npos;
       nul = text.find('\0', start)) {
    parts.emplace_back(text.substr(start, nul - start));
    start = nul + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

}  // namespace

std::optional<MoCatalogue> MoCatalogue::Read(std::string bytes) {
  const auto word = [&](std::size_t at, bool swapped, std::uint32_t* out) {
    // Comparing `at` first keeps the subtraction from wrapping; at 10 of 12 bytes, 2 remain and
    // the read fails.
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto b = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
      v |= static_cast<std::uint32_t>(b) << (swapped ? 8 * (3 - i) : 8 * i);
    }
    *out = v;
    return true;
  };
  std::uint32_t magic = 0;
  if (!word(0, false, &magic) || (magic != kMagic && magic != kSwappedMagic)) return std::nullopt;
  // The magic was read low byte first, so its reversed value means every later word is stored high
  // byte first.
  const bool swapped = magic == kSwappedMagic;
  std::uint32_t count = 0;
  std::uint32_t originals = 0;
  std::uint32_t translations = 0;
  if (!word(8, swapped, &count) || !word(12, swapped, &originals) ||
      !word(16, swapped, &translations)) {
    return std::nullopt;
  }
  // A string of the catalogue: its (length, offset) pair at `table` + 8 i, inside the bytes.
  const auto text = [&](std::uint32_t table, std::uint32_t i, std::string_view* out) {
    std::uint32_t length = 0;
    std::uint32_t offset = 0;
    const std::size_t at = static_cast<std::size_t>(table) + 8 * static_cast<std::size_t>(i);
    if (!word(at, swapped, &length) || !word(at + 4, swapped, &offset)) return false;
    // Each string ends with a NUL, inside the bytes too.
    if (offset >= bytes.size() || bytes.size() - offset <= length) return false;
    if (bytes[static_cast<std::size_t>(offset) + length] != '\0') return false;
    *out = std::string_view(bytes).substr(offset, length);
    return true;
  };
  MoCatalogue catalogue;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view id;
    std::string_view forms;
    if (!text(originals, i, &id) || !text(translations, i, &forms)) return std::nullopt;
    // A plural message's id is its singular, NUL, its plural.
    const std::string key(id.substr(0, id.find('\0')));
    if (key.empty()) {
      // "nplurals=2; plural=(n > 1);" matches at the second key, since "nplurals=" has an s before
      // its equals sign; the expression then reduces to "n>1".
      const std::size_t rule = forms.find("plural=");
      if (rule != std::string_view::npos) {
        std::string_view expression = forms.substr(rule + 7);
        expression = expression.substr(0, expression.find(';'));
        std::string bare;
        for (const char c : expression) {
          if (c != ' ' && c != '(' && c != ')') bare += c;
        }
        catalogue.singular_for_zero_ = bare == "n>1";
      }
      // The header is not stored, so Find("") gives nullptr.
      continue;
    }
    // A repeated id keeps its last translation.
    catalogue.messages_[key] = Split(forms);
  }
  return catalogue;
}

const std::vector<std::string>* MoCatalogue::Find(std::string_view message) const {
  const auto found = messages_.find(std::string(message));
  return found == messages_.end() ? nullptr : &found->second;
}

std::size_t MoCatalogue::FormFor(unsigned long count) const {
  // Only zero differs between the rules: form 0 here, form 1 below.
  if (singular_for_zero_) return count > 1 ? 1 : 0;
  return count == 1 ? 0 : 1;
}

}  // namespace pp
