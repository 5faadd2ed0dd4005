/*
 * Turns the TOML text of a story's sources into checked C++ values, with each failure worded for
 * the story's writer and tied to a file, line and column. ParseToml reads and parses a file, and
 * CheckKeys and the Get functions then work on the resulting table through its nodes, which still
 * know their source positions. An absent key is not an error here: the getters return an empty
 * value or a default, so a caller that requires a key has to test for it. Errors are built by
 * Where::At, which gives them one common form.
 */
#include "kit/source_fields.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "kit/diagnostics.h"
#include "kit/file_io.h"

namespace pp::kit {

int Line(const toml::node& n) {
  return static_cast<int>(n.source().begin.line);
}

// A node that was not read from a file has column 0, so the clamp keeps printed columns counting
// from 1.
int Column(const toml::node& n) {
  return std::max(1, static_cast<int>(n.source().begin.column));
}

// The length is passed along with the pointer, so zero bytes inside the data stay in the string
// instead of ending it.
std::string ToString(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Error Where::At(int line, const std::string& message, int column) const {
  return Error{DiagnosticLine(file + ":" + std::to_string(line) + ":" + std::to_string(column),
                              true, message)};
}

Error Where::At(const toml::node& n, const std::string& message) const {
  return At(Line(n), message, Column(n));
}

std::string Where::Place(const toml::node& n) const {
  return file + ":" + std::to_string(Line(n)) + ":" + std::to_string(Column(n));
}

namespace {

// The byte at a line and column (from 1) of text, or 0 past its end.
char ByteAt(std::string_view text, int line, int column) {
  std::size_t pos = 0;
  for (int l = 1; l < line && pos != std::string_view::npos; ++l) {
    pos = text.find('\n', pos);
    if (pos != std::string_view::npos) ++pos;
  }
  if (pos == std::string_view::npos) return 0;
  pos += static_cast<std::size_t>(column - 1);
  return pos < text.size() ? text[pos] : 0;
}

// The line of the first "[name]" header (one bracket), or 0.
int TableHeaderLine(std::string_view text, const std::string& name) {
  int line = 1;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    // The last line may have no newline; find then gives npos, and the minimum turns that into the
    // end of the text so the line is still looked at.
    std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view l = text.substr(pos, end - pos);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    // The closing bracket is part of the match, so for the name "a" neither "[[a]]" nor "[a.b]"
    // counts as its header.
    if (l.starts_with("[" + name + "]")) return line;
    if (end == text.size()) break;
    pos = end + 1;
    ++line;
  }
  return 0;
}

// The TOML reader's message in the words of this guide, and (for a header written with one
// bracket) the line at fault rather than the line where the reader noticed.
std::string TomlMessage(std::string_view text, std::string message, int& line, int& column) {
  // The parser's lead-in is cut at the first ": ", so "Error while parsing X: Y" goes on as "Y".
  // The tests below compare the start of the message and would not match with the lead-in still
  // there.
  constexpr std::string_view kPrefix = "Error while parsing ";
  if (message.starts_with(kPrefix)) {
    const std::size_t colon = message.find(": ");
    if (colon != std::string::npos) message = message.substr(colon + 2);
  }
  if (message.starts_with("unescaped control characters")) {
    const char c = ByteAt(text, line, column);
    // When the character refused is a line end, or the text is over, the string ran on because its
    // quote was not closed; naming a control character would mislead.
    if (c == '\n' || c == '\r' || c == 0) return "the string has no closing '\"' on its line";
    char hex[8];
    // The cast to unsigned char stops a negative char from widening to eight hex digits. Byte 1
    // prints as "0001", which with its terminator fits in hex.
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned char>(c));
    return std::string("a control character (U+") + hex + ") in a string: write it as \\u" + hex;
  }
  constexpr std::string_view kAsArray = "cannot redefine existing table '";
  if (message.starts_with(kAsArray) && message.ends_with("' as array-of-tables")) {
    const std::string name =
        message.substr(kAsArray.size(), message.find('\'', kAsArray.size()) - kAsArray.size());
    // The parser notices the clash at a later header. line and column are references into
    // ParseToml, so setting them here moves the reported place; with no header found they stay
    // where the parser put them.
    if (const int header = TableHeaderLine(text, name); header != 0) {
      line = header;
      column = 1;
    }
    return "[" + name + "] is written with one bracket, but '" + name + "' is a list: write [[" +
           name + "]] for each of its entries";
  }
  constexpr std::string_view kAsTable = "cannot redefine existing array '";
  if (message.starts_with(kAsTable) && message.ends_with("' as table")) {
    const std::string name =
        message.substr(kAsTable.size(), message.find('\'', kAsTable.size()) - kAsTable.size());
    return "'" + name + "' is a list: write [[" + name + "]] (two brackets) for each entry, not [" +
           name + "]";
  }
  // The parser takes a bare word that begins like true or false for a boolean, so a string without
  // quotes can end up here.
  if (message.starts_with("expected 'true', saw") || message.starts_with("expected 'false', saw")) {
    return "a value is a string in quotes, a number, true or false, a list [...] or a table {...}";
  }
  return message;
}

}  // namespace

Result<toml::table> ParseToml(const std::filesystem::path& path, const std::string& shown) {
  auto bytes = ReadFileBytes(path, shown);
  if (!bytes) return Error{bytes.error()};
  const std::string text = ToString(*bytes);
  // With TOML_EXCEPTIONS set to 0, parse returns a result holding either a table or an error, so
  // it has to be tested before the table is taken.
  toml::parse_result parsed = toml::parse(text, shown);
  if (!parsed) {
    const toml::source_region& at = parsed.error().source();
    int line = static_cast<int>(at.begin.line);
    int column = std::max(1, static_cast<int>(at.begin.column));
    const std::string message =
        TomlMessage(text, std::string(parsed.error().description()), line, column);
    return Where{shown}.At(line, message, column);
  }
  return std::move(parsed).table();
}

Status CheckKeys(const toml::table& table, std::span<const std::string_view> allowed,
                 const Where& where) {
  // A toml++ table is walked in the order of its sorted keys, so of two unknown keys the one
  // reported is the first by name, not the first in the file.
  for (auto&& [key, value] : table) {
    if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end()) {
      const std::vector<std::string> known(allowed.begin(), allowed.end());
      // The key is at fault, so the message points at it rather than at its value.
      const toml::source_position at =
          key.source().begin ? key.source().begin : value.source().begin;
      return where.At(static_cast<int>(at.line),
                      "unknown key '" + std::string(key.str()) + "'" + DidYouMean(key.str(), known),
                      std::max(1, static_cast<int>(at.column)));
    }
  }
  return Ok();
}

Result<std::optional<std::string>> GetString(const toml::table& t, std::string_view key,
                                             const Where& where) {
  const toml::node* n = t.get(key);
  // An absent key gives an empty optional, while a key set to "" gives an optional holding an
  // empty string, so callers can tell the two apart.
  if (n == nullptr) return std::optional<std::string>();
  if (!n->is_string()) return where.At(*n, "'" + std::string(key) + "' is a string");
  return std::optional<std::string>(n->as_string()->get());
}

Result<std::optional<int>> GetInt(const toml::table& t, std::string_view key, int low, int high,
                                  const Where& where) {
  const toml::node* n = t.get(key);
  if (n == nullptr) return std::optional<int>();
  // The bounds are inclusive and compared with the parser's 64-bit value before it is narrowed:
  // 4294967297 is refused here instead of turning into 1.
  if (!n->is_integer() || n->as_integer()->get() < low || n->as_integer()->get() > high) {
    return where.At(*n, "'" + std::string(key) + "' is a whole number from " + std::to_string(low) +
                            " to " + std::to_string(high));
  }
  return std::optional<int>(static_cast<int>(n->as_integer()->get()));
}

Result<bool> GetBool(const toml::table& t, std::string_view key, bool fallback,
                     const Where& where) {
  const toml::node* n = t.get(key);
  if (n == nullptr) return fallback;
  if (!n->is_boolean()) return where.At(*n, "'" + std::string(key) + "' is true or false");
  return n->as_boolean()->get();
}

Result<std::vector<const toml::node*>> GetArray(const toml::table& t, std::string_view key,
                                                std::size_t max, const std::string& what,
                                                const Where& where) {
  // The pointers collected here lead into t, so they are good only while that table lives and its
  // array is unchanged.
  std::vector<const toml::node*> out;
  const toml::node* n = t.get(key);
  if (n == nullptr) return out;
  const toml::array* a = n->as_array();
  if (a == nullptr) {
    // A [key] header where [[key]] was meant gives a table: say how a list of tables is written.
    if (n->is_table()) {
      return where.At(*n, "'" + std::string(key) + "' is a list: write each of its " + what +
                              " under a [[...]] header (two brackets), not [...]");
    }
    return where.At(*n, "'" + std::string(key) + "' is a list");
  }
  for (const toml::node& e : *a) {
    // The test comes before the push, so exactly max entries pass; with max 8 the message points
    // at the ninth entry.
    if (out.size() == max) {
      return where.At(e, "at most " + std::to_string(max) + " " + what + ", this is one more");
    }
    out.push_back(&e);
  }
  return out;
}

Result<std::array<std::int16_t, 2>> GetPoint(const toml::table& t, std::string_view key,
                                             const Where& where) {
  std::array<std::int16_t, 2> point{};
  const toml::node* n = t.get(key);
  if (n == nullptr) return point;
  const toml::array* a = n->as_array();
  // The order matters: the array must exist and hold two entries before either is indexed. A float
  // such as 1.0 is not an integer and is refused.
  if (a == nullptr || a->size() != 2 || !(*a)[0].is_integer() || !(*a)[1].is_integer()) {
    return where.At(*n, "'" + std::string(key) + "' is [x, y]");
  }
  for (int i = 0; i < 2; ++i) {
    const auto v = (*a)[static_cast<std::size_t>(i)].as_integer()->get();
    // Checked before the narrowing below, which would turn 40000 into -25536.
    if (v < -32768 || v > 32767) return where.At(*n, "a position is -32768 to 32767");
    point[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v);
  }
  return point;
}

// Returns no value instead of an error, so that each caller can word its own message, as GetBytes
// does.
std::optional<std::uint8_t> RawByte(const toml::node& n) {
  if (!n.is_integer()) return std::nullopt;
  const auto v = n.as_integer()->get();
  if (v < 0 || v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(v);
}

bool ValidName(std::string_view name) {
  // all_of is true for an empty range, so the empty name needs its own refusal.
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

Status AddName(std::map<std::string, int>& names, const std::string& name, int number,
               const toml::node& at, const std::string& kind, const Where& where) {
  if (!ValidName(name)) {
    return where.At(at, "a " + kind + " name is letters, digits, '-' and '_', not '" + name + "'");
  }
  // emplace leaves an existing entry alone, so on a duplicate the first declaration keeps its
  // number. The name is checked before this, so a malformed one does not enter the map.
  if (!names.emplace(name, number).second) {
    return where.At(at, "there is already a " + kind + " named '" + name + "'");
  }
  return Ok();
}

}  // namespace pp::kit
