#include "launcher/settings_save.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace pp::launcher {
namespace {

std::string Quoted(std::string_view value) {
  return "\"" + std::string(value) + "\"";
}
std::string Flag(bool value) {
  return value ? "true" : "false";
}

// The options the menu changes, as config-file lines' keys and values.
std::vector<std::pair<std::string_view, std::string>> ChangedOptions(const Settings& before,
                                                                     const Settings& now) {
  std::vector<std::pair<std::string_view, std::string>> changed;
  if (now.volume != before.volume) changed.emplace_back("volume", std::to_string(now.volume));
  if (now.mute != before.mute) changed.emplace_back("mute", Flag(now.mute));
  if (now.filter != before.filter) changed.emplace_back("filter", Quoted(FilterName(now.filter)));
  if (now.mono_tint != before.mono_tint) {
    changed.emplace_back("mono_tint", Quoted(MonoTintName(now.mono_tint)));
  }
  if (now.zone_hint != before.zone_hint) changed.emplace_back("zone_hint", Flag(now.zone_hint));
  return changed;
}

std::string_view TrimStart(std::string_view s) {
  const std::size_t start = s.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

// `key = ...` (or `key=...`) with any indentation.
bool SetsKey(std::string_view line, std::string_view key) {
  line = TrimStart(line);
  if (line.substr(0, key.size()) != key) return false;
  return TrimStart(line.substr(key.size())).starts_with('=');
}

}  // namespace

std::string WithChangedOptions(std::string_view text, const Settings& before, const Settings& now) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    lines.emplace_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  // The top-level keys end where the first table begins.
  std::size_t top_end = 0;
  while (top_end < lines.size() && !TrimStart(lines[top_end]).starts_with('[')) ++top_end;
  for (const auto& [key, value] : ChangedOptions(before, now)) {
    const std::string line = std::string(key) + " = " + value;
    bool found = false;
    for (std::size_t i = 0; i < top_end && !found; ++i) {
      if (SetsKey(lines[i], key)) {
        lines[i] = line;
        found = true;
      }
    }
    if (!found) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(top_end++), line);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

bool SaveChangedOptions(const std::filesystem::path& path, const Settings& before,
                        const Settings& now, std::string* error) {
  std::string text;
  if (std::ifstream in(path, std::ios::binary); in) {
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string updated = WithChangedOptions(text, before, now);
  if (updated == text) return true;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    *error = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
    return false;
  }
  std::filesystem::path temporary = path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << updated;
    out.flush();
    if (!out) {
      *error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
      out.close();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    *error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace pp::launcher
