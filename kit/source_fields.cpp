#include "kit/source_fields.h"

#include <algorithm>

#include "kit/diagnostics.h"
#include "kit/file_io.h"

namespace pp::kit {

int Line(const toml::node& n) {
  return static_cast<int>(n.source().begin.line);
}

int Column(const toml::node& n) {
  return std::max(1, static_cast<int>(n.source().begin.column));
}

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

Result<toml::table> ParseToml(const std::filesystem::path& path, const std::string& shown) {
  auto bytes = ReadFileBytes(path, shown);
  if (!bytes) return Error{bytes.error()};
  const std::string text = ToString(*bytes);
  toml::parse_result parsed = toml::parse(text, shown);
  if (!parsed) {
    const toml::source_region& at = parsed.error().source();
    return Where{shown}.At(static_cast<int>(at.begin.line),
                           std::string(parsed.error().description()),
                           std::max(1, static_cast<int>(at.begin.column)));
  }
  return std::move(parsed).table();
}

Status CheckKeys(const toml::table& table, std::initializer_list<std::string_view> allowed,
                 const Where& where) {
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
  if (n == nullptr) return std::optional<std::string>();
  if (!n->is_string()) return where.At(*n, "'" + std::string(key) + "' is a string");
  return std::optional<std::string>(n->as_string()->get());
}

Result<std::optional<int>> GetInt(const toml::table& t, std::string_view key, int low, int high,
                                  const Where& where) {
  const toml::node* n = t.get(key);
  if (n == nullptr) return std::optional<int>();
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
  std::vector<const toml::node*> out;
  const toml::node* n = t.get(key);
  if (n == nullptr) return out;
  const toml::array* a = n->as_array();
  if (a == nullptr) return where.At(*n, "'" + std::string(key) + "' is a list");
  for (const toml::node& e : *a) {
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
  if (a == nullptr || a->size() != 2 || !(*a)[0].is_integer() || !(*a)[1].is_integer()) {
    return where.At(*n, "'" + std::string(key) + "' is [x, y]");
  }
  for (int i = 0; i < 2; ++i) {
    const auto v = (*a)[static_cast<std::size_t>(i)].as_integer()->get();
    if (v < -32768 || v > 32767) return where.At(*n, "a position is -32768 to 32767");
    point[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v);
  }
  return point;
}

std::optional<std::uint8_t> RawByte(const toml::node& n) {
  if (!n.is_integer()) return std::nullopt;
  const auto v = n.as_integer()->get();
  if (v < 0 || v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(v);
}

bool ValidName(std::string_view name) {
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
  if (!names.emplace(name, number).second) {
    return where.At(at, "there is already a " + kind + " named '" + name + "'");
  }
  return Ok();
}

}  // namespace pp::kit
