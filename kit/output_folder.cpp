#include "kit/output_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "command_line/printable.h"
#include "kit/file_io.h"
#include "kit/whole_folder.h"

namespace pp::kit {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkerHeader =
    "# Written by panelplay-kit: the next build or unpack into this folder replaces it whole.";
constexpr std::uintmax_t kMaxMarkerBytes = std::uintmax_t{1} << 20;

std::string Shown(const fs::path& path) {
  return Printable(path.string());
}

// Whether `inner` is `outer` or lies inside it (both canonical).
bool Within(const fs::path& inner, const fs::path& outer) {
  auto [end, _] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return end == outer.end();
}

// The entries of a folder the kit wrote, as its marker lists them: "file NAME" or "folder NAME".
struct Marker {
  bool complete = false;  // false for the marker of a build still writing (or killed doing so)
  std::set<std::string> files;
  std::set<std::string> folders;
};

// The folder's marker, when it has one that is a plain file of the kit's form.
std::optional<Marker> ReadMarker(const fs::path& folder) {
  const fs::path path = folder / kOutputMarkerName;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::is_regular_file(st) || fs::file_size(path, ec) > kMaxMarkerBytes || ec) {
    return std::nullopt;
  }
  auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  const std::string text(bytes->begin(), bytes->end());
  std::size_t begin = 0;
  Marker marker;
  bool first = true;
  while (begin < text.size()) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    if (first) {
      if (line != kMarkerHeader) return std::nullopt;
      first = false;
    } else if (line.starts_with("file ")) {
      marker.files.insert(line.substr(5));
    } else if (line.starts_with("folder ")) {
      marker.folders.insert(line.substr(7));
    } else if (line == "end") {
      marker.complete = true;
    }
  }
  if (first) return std::nullopt;
  return marker;
}

// The entries under folder that its marker does not list as they are, sorted.
std::vector<std::string> Unlisted(const fs::path& folder, const Marker& marker) {
  std::vector<std::string> unlisted;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string name = it->path().lexically_relative(folder).generic_string();
    if (name == kOutputMarkerName) continue;
    const fs::file_status st = it->symlink_status(ec);
    const bool listed = (fs::is_regular_file(st) && marker.files.contains(name)) ||
                        (fs::is_directory(st) && marker.folders.contains(name));
    if (listed) continue;
    unlisted.push_back(name);
    // What is not the kit's is not looked into.
    if (fs::is_directory(st)) it.disable_recursion_pending();
  }
  if (ec) unlisted.push_back("(" + ec.message() + ")");
  std::sort(unlisted.begin(), unlisted.end());
  return unlisted;
}

// "'a', 'b' and 3 more".
std::string SomeNames(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 3;
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i) {
    out += (i == 0 ? "'" : ", '") + Printable(names[i]) + "'";
  }
  if (names.size() > kShown) out += " and " + std::to_string(names.size() - kShown) + " more";
  return out;
}

// Ok when folder is empty or holds only what its complete marker lists.
Status OwnFolder(const fs::path& folder, const fs::path& shown_as) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(folder, ec))) {
    return Error{Shown(shown_as) + " is no longer a folder"};
  }
  const std::optional<Marker> marker = ReadMarker(folder);
  const std::vector<std::string> unlisted = Unlisted(folder, marker ? *marker : Marker{});
  const bool has_marker = marker.has_value();
  if (unlisted.empty() && (!has_marker || marker->complete)) return Ok();
  if (!has_marker) {
    return Error{Shown(shown_as) + " is a folder of other files (" + SomeNames(unlisted) +
                 "), not one panelplay-kit wrote; name a new or empty folder for the output"};
  }
  if (unlisted.empty()) {
    return Error{Shown(shown_as) + " holds an unfinished output; remove it if no build is at work"};
  }
  return Error{Shown(shown_as) + " holds " + SomeNames(unlisted) +
               ", which panelplay-kit did not write; move " +
               (unlisted.size() == 1 ? "it" : "them") + " away or name another folder"};
}

std::string KindOf(const fs::file_status& st) {
  switch (st.type()) {
    case fs::file_type::regular:
      return "a file";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a folder";
  }
}

std::string MarkerText(const fs::path& folder, const fs::path& story, bool complete) {
  std::error_code ec;
  std::string story_name = fs::weakly_canonical(story, ec).string();
  if (ec) story_name = story.string();
  std::replace(story_name.begin(), story_name.end(), '\n', ' ');
  std::string text = std::string(kMarkerHeader) + "\nstory " + story_name + "\n";
  if (!complete) return text;
  std::vector<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string name = it->path().lexically_relative(folder).generic_string();
    if (name == kOutputMarkerName) continue;
    lines.push_back((it->is_directory(ec) ? "folder " : "file ") + name);
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) text += line + "\n";
  return text + "end\n";
}

Status WriteMarker(const fs::path& folder, const fs::path& story, bool complete) {
  const std::string text = MarkerText(folder, story, complete);
  const fs::path path = folder / kOutputMarkerName;
  std::error_code ec;
  fs::remove(path, ec);
  return CreateFileBytes(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// What killed writes of out left: the old output put back when out is gone, the rest removed
// when the kit's marker (or nothing at all) is in it.
void ClearLeftBehind(const fs::path& out) {
  std::error_code ec;
  for (const LeftBehind& left : LeftBehindFolders(out)) {
    const std::optional<Marker> marker = ReadMarker(left.path);
    // An old output is wholly the kit's, or it is left: a kill may have come between setting a
    // folder aside and asking whether it may go.
    if (left.old) {
      if (!OwnFolder(left.path, left.path)) continue;
      if (!fs::exists(fs::symlink_status(out, ec)) && MoveFolderNoReplace(left.path, out)) {
        continue;
      }
      RemoveFolder(left.path, kOutputMarkerName);
      continue;
    }
    // A fresh one is the kit's while its marker, written first, is in it.
    if (marker || fs::is_empty(left.path, ec)) RemoveFolder(left.path, kOutputMarkerName);
  }
}

}  // namespace

Status CheckOutputFolder(const fs::path& given, const fs::path& story) {
  if (given.empty()) return Error{"the output folder's name is empty"};
  // "out/" names what "out" is, not where a link of that name leads.
  fs::path out = given.lexically_normal();
  if (out.filename().empty()) out = out.parent_path();
  std::error_code ec;
  const fs::path out_real = fs::weakly_canonical(fs::absolute(out, ec), ec);
  const fs::path story_real = fs::weakly_canonical(fs::absolute(story, ec), ec);
  if (!ec && Within(out_real, story_real)) {
    return Error{Shown(out) +
                 (out_real == story_real ? " is the story's own folder"
                                         : " is inside the story's folder " + Shown(story)) +
                 "; name a folder outside it for the output"};
  }
  if (!ec && Within(story_real, out_real)) {
    return Error{Shown(out) + " holds the story's folder " + Shown(story) +
                 "; name a folder outside it for the output"};
  }
  const fs::file_status st = fs::symlink_status(out, ec);
  if (ec && st.type() != fs::file_type::not_found) return Error{Shown(out) + ": " + ec.message()};
  if (st.type() == fs::file_type::not_found) return Ok();
  if (fs::is_directory(st)) return OwnFolder(out, out);
  if (fs::is_symlink(st)) {
    return Error{Shown(out) + " is a link to " + Shown(fs::read_symlink(out, ec)) +
                 "; name the folder itself, or a new one, for the output (a link is not replaced)"};
  }
  return Error{Shown(out) + " is " + KindOf(st) +
               ", not a folder; name a new or empty folder for the output"};
}

Status WriteOutputFolder(const fs::path& out, const fs::path& story,
                         const std::function<Status(const fs::path&)>& write) {
  if (Status s = CheckOutputFolder(out, story); !s) return s;
  ClearLeftBehind(out);
  return WriteFolderWhole(
      out,
      [&](const fs::path& fresh) -> Status {
        // Marked from the start, so that the next build knows a killed one's folder as the kit's.
        if (Status s = WriteMarker(fresh, story, false); !s) return s;
        if (Status s = write(fresh); !s) return s;
        return WriteMarker(fresh, story, true);
      },
      [&](const fs::path& old) { return OwnFolder(old, out); }, kOutputMarkerName);
}

Status MakeOutputFolder(const fs::path& out, const fs::path& story) {
  if (Status s = CheckOutputFolder(out, story); !s) return s;
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) return Error{Shown(out) + ": " + ec.message()};
  return Ok();
}

Status MarkOutputFolder(const fs::path& out, const fs::path& story) {
  return WriteMarker(out, story, true);
}

}  // namespace pp::kit
