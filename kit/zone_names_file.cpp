/*
 * Writes zone names as lines of text and looks one up again. ZoneNamesFile goes from the names to
 * text, while SourceZoneName parses the text with Lines and searches the result. The reader is
 * stricter than the writer: a name with a space inside or with UTF-8 letters is written, but
 * SourceZoneName answers it with an empty string.
 */
#include "kit/zone_names_file.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "format/file_names.h"

namespace pp::kit {
namespace {

// Starts with '#', which makes Lines skip it.
constexpr char kHeader[] =
    "# The object zones' names by episode, for the front ends' buttons: EPISODE ZONE NAME\n";

// One line of printable text (UTF-8 past ASCII is kept), short enough for a button.
bool Shown(std::string_view name) {
  // The limit counts bytes, so a two-byte UTF-8 letter uses up two.
  if (name.empty() || name.size() > kMaxZoneNameBytes) return false;
  for (const char c : name) {
    // Where char is signed, UTF-8 bytes are negative and would fall below 0x20 without the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return name.front() != ' ' && name.back() != ' ';
}

// objectN: the name the kit makes up for an object zone its source leaves unnamed.
bool MadeUp(std::string_view name) {
  constexpr std::string_view kStem = "object";
  // The size test is needed because all_of is true of an empty range: "object" alone is a real
  // name, as is "object7b", but "object7" is not.
  if (!name.starts_with(kStem) || name.size() == kStem.size()) return false;
  return std::all_of(name.begin() + kStem.size(), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

bool SourceName(std::string_view name) {
  return Shown(name) && !MadeUp(name) && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
         });
}

// The name points into the parsed text, so a Line must not outlive it.
struct Line {
  int episode = -1;
  int zone = -1;
  std::string_view name;
};

// Lines that do not parse are skipped without an error. Only the first two spaces separate fields:
// "2 14 red door" gives episode 2, zone 14 and the name "red door".
std::vector<Line> Lines(std::string_view file) {
  std::vector<Line> lines;
  while (!file.empty()) {
    // With no newline left, find gives npos and the minimum is the rest of the text, so an
    // unfinished last line is read too.
    const std::size_t end = std::min(file.find('\n'), file.size());
    const std::string_view text = file.substr(0, end);
    file.remove_prefix(std::min(end + 1, file.size()));
    if (text.starts_with('#')) continue;
    Line line;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [after_episode, e1] = std::from_chars(first, last, line.episode);
    if (e1 != std::errc{} || after_episode == last || *after_episode != ' ') continue;
    auto [after_zone, e2] = std::from_chars(after_episode + 1, last, line.zone);
    if (e2 != std::errc{} || after_zone == last || *after_zone != ' ') continue;
    line.name = std::string_view(after_zone + 1, static_cast<std::size_t>(last - after_zone - 1));
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string ZoneNamesFile(const StoryNames& names) {
  std::string lines;
  for (std::size_t e = 0; e < names.episodes.size(); ++e) {
    const auto& zones = names.episodes[e].zones;
    for (int z = kFirstObjectZone; z < static_cast<int>(zones.size()); ++z) {
      const std::string& name = zones[static_cast<std::size_t>(z)].name;
      if (MadeUp(name) || !Shown(name)) continue;
      lines += std::to_string(e) + ' ' + std::to_string(z) + ' ' + name + '\n';
    }
  }
  return lines.empty() ? lines : kHeader + lines;
}

std::string SourceZoneName(std::string_view file, int episode, int zone) {
  const std::vector<Line> lines = Lines(file);
  std::string_view found;
  for (const Line& line : lines) {
    if (line.episode == episode && line.zone == zone) {
      // A zone named twice is named by neither line.
      if (!found.empty()) return {};
      found = line.name;
    }
  }
  // A zone that was not found leaves an empty name, which Shown refuses.
  if (!SourceName(found)) return {};
  for (const Line& line : lines) {
    if (line.episode == episode && line.zone != zone && line.name == found) return {};
  }
  return std::string(found);
}

}  // namespace pp::kit
