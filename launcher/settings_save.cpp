/*
 * Writes the menu's changes back into the config file by editing its text, so that lines it does
 * not touch survive. SaveChangedOptions resolves a link, reads the old text, has
 * WithChangedOptions edit it in memory and writes the result as a new file. The edit is driven by
 * the difference between two Settings values, which keeps an unchanged command-line setting out of
 * the file. RemoveSettingsLeftovers clears what an interrupted save left and resolves the link in
 * the same way, so both work in the target's folder.
 */
#include "launcher/settings_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "durable/link_target.h"
#include "durable/new_file.h"
#include "durable/read_bounded.h"
#include "durable/temporary_name.h"

namespace pp::launcher {
namespace {

// Escapes nothing, which is enough for the fixed filter and tint names passed to it.
std::string Quoted(std::string_view value) {
  return "\"" + std::string(value) + "\"";
}
std::string Flag(bool value) {
  return value ? "true" : "false";
}

// The options the menu changes, as config-file lines' keys and values.
std::vector<std::pair<std::string_view, std::string>> ChangedOptions(const Settings& before,
                                                                     const Settings& now) {
  // An option the menu learns to change must be compared here as well, or its new value is not
  // saved.
  std::vector<std::pair<std::string_view, std::string>> changed;
  if (now.volume != before.volume) changed.emplace_back("volume", std::to_string(now.volume));
  if (now.mute != before.mute) changed.emplace_back("mute", Flag(now.mute));
  if (now.filter != before.filter) changed.emplace_back("filter", Quoted(FilterName(now.filter)));
  if (now.mono_tint != before.mono_tint) {
    changed.emplace_back("mono_tint", Quoted(MonoTintName(now.mono_tint)));
  }
  if (now.zone_hint != before.zone_hint) changed.emplace_back("zone_hint", Flag(now.zone_hint));
  if (now.game_pointer != before.game_pointer) {
    changed.emplace_back("game_pointer", Flag(now.game_pointer));
  }
  if (now.crt != before.crt) changed.emplace_back("crt", Flag(now.crt));
  return changed;
}

std::string_view TrimStart(std::string_view s) {
  const std::size_t start = s.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

// `key = ...` (or `key=...`) with any indentation.
bool SetsKey(std::string_view line, std::string_view key) {
  // The equals sign must follow the key directly or after blanks, so "mute" matches "  mute =
  // true" but neither "muted = true" nor "# mute = true".
  line = TrimStart(line);
  if (line.substr(0, key.size()) != key) return false;
  return TrimStart(line.substr(key.size())).starts_with('=');
}

}  // namespace

std::string WithChangedOptions(std::string_view text, const Settings& before, const Settings& now) {
  std::vector<std::string> lines;
  // A final newline does not yield an extra empty line, and a last line without one gets it when
  // the text is put together again.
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
    // An added line goes in just before the first table, since after a table's header it would
    // belong to that table. Moving top_end along keeps several additions in order: with one line
    // above [x], the first lands at index 1 and the next at index 2.
    if (!found) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(top_end++), line);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

bool SaveChangedOptions(const std::filesystem::path& path, const Settings& before,
                        const Settings& now, std::string* error) {
  // A link (the file kept among one's own files) is written through: its target changes and the
  // link stays.
  const std::optional<std::filesystem::path> target = durable::LinkTarget(path, error);
  if (!target) return false;
  const durable::BoundedRead old = durable::ReadBounded(*target, kMaxSettingsBytes);
  // The file is rewritten whole from the bytes read here, so after a failed read a save would lose
  // what was not read.
  if (!old.ok() && old.fault != durable::ReadFault::kMissing) {
    *error = "the config file " + target->string() + " is not replaced (" + old.why + ")";
    return false;
  }
  const std::string updated = WithChangedOptions(old.bytes, before, now);
  // Nothing differs, so the file is not touched.
  if (updated == old.bytes) return true;
  std::error_code ec;
  // The error code is what counts: the return value is also false when the folder already exists.
  std::filesystem::create_directories(target->parent_path(), ec);
  if (ec) {
    *error = "cannot make the folder " + target->parent_path().string() + ": " + ec.message();
    return false;
  }
  return durable::WriteNewFile(
      *target, std::span(reinterpret_cast<const std::uint8_t*>(updated.data()), updated.size()), {},
      error);
}

void RemoveSettingsLeftovers(const std::filesystem::path& path) {
  // A link that cannot be resolved ends the clean-up silently, as there is no error text to fill.
  const std::optional<std::filesystem::path> target = durable::LinkTarget(path, nullptr);
  if (!target) return;
  durable::RemoveStrayTemporaries(target->parent_path(), target->filename().string());
  // The name an older version wrote the file under before it took its place.
  std::filesystem::path older = *target;
  older += ".new";
  struct stat st {};
  // lstat does not follow links, so a link or a folder of this name is left alone.
  if (::lstat(older.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(older.c_str());
}

}  // namespace pp::launcher
