#pragma once
// Reading the fields of a story's TOML sources: typed values, lists with a limit, names, points
// and raw bytes, each failing with a message at the source line of the field.
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/result.h"
#include "kit/source_toml.h"

namespace pp::kit {

int Line(const toml::node& n);
int Column(const toml::node& n);
std::string ToString(std::span<const std::uint8_t> bytes);

// A file of the sources, for messages: "FILE:LINE:COLUMN: error: message".
struct Where {
  std::string file;
  Error At(int line, const std::string& message, int column = 1) const;
  Error At(const toml::node& n, const std::string& message) const;
  std::string Place(const toml::node& n) const;
};

// The file at path, parsed; `shown` names it in messages.
Result<toml::table> ParseToml(const std::filesystem::path& path, const std::string& shown);

// Fails at the first key of table that is not in allowed.
Status CheckKeys(const toml::table& table, std::span<const std::string_view> allowed,
                 const Where& where);
inline Status CheckKeys(const toml::table& table, std::initializer_list<std::string_view> allowed,
                        const Where& where) {
  return CheckKeys(table, std::span(allowed.begin(), allowed.size()), where);
}

Result<std::optional<std::string>> GetString(const toml::table& t, std::string_view key,
                                             const Where& where);
Result<std::optional<int>> GetInt(const toml::table& t, std::string_view key, int low, int high,
                                  const Where& where);
Result<bool> GetBool(const toml::table& t, std::string_view key, bool fallback, const Where& where);
// The array under key (empty when absent), at most max entries.
Result<std::vector<const toml::node*>> GetArray(const toml::table& t, std::string_view key,
                                                std::size_t max, const std::string& what,
                                                const Where& where);
// [x, y] under key; (0, 0) when absent.
Result<std::array<std::int16_t, 2>> GetPoint(const toml::table& t, std::string_view key,
                                             const Where& where);

// A TOML integer that fits in a byte: the raw value any reference may be given as.
std::optional<std::uint8_t> RawByte(const toml::node& n);

// Up to N raw bytes under key.
template <std::size_t N>
Status GetBytes(const toml::table& t, std::string_view key, std::array<std::uint8_t, N>& out,
                const Where& where) {
  auto list = GetArray(t, key, N, "bytes", where);
  if (!list) return Error{list.error()};
  for (std::size_t i = 0; i < list->size(); ++i) {
    const toml::node& e = *(*list)[i];
    const std::optional<std::uint8_t> byte = RawByte(e);
    if (!byte) return where.At(e, "a byte is 0 to 255");
    out[i] = *byte;
  }
  return Ok();
}

// Letters, digits, '-' and '_'.
bool ValidName(std::string_view name);

// Names of one kind, numbered as they are declared.
Status AddName(std::map<std::string, int>& names, const std::string& name, int number,
               const toml::node& at, const std::string& kind, const Where& where);

}  // namespace pp::kit
