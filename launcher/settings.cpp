/*
 * Turns the text of the TOML config file into a Settings value and works out the folders for
 * config, saves and screenshots. LoadSettings reads the file with a size bound and hands its text
 * to ParseSettings, which starts from the defaults and overwrites a field only when its value has
 * the right type and range. Trouble is gathered as message lines in the result for the caller to
 * print. The name tables serve both ways, to parse a name and to give it back when it is saved.
 * The folder functions work on the paths XdgDirsFrom gathers through a callback for the
 * environment.
 */
#include "launcher/settings.h"

// Parse failures come back as values, as the program uses no exceptions for errors; the shared
// library is built with exceptions, so the parser comes from the header here.
#undef TOML_SHARED_LIB
// These macros must be set before the include below, because the header reads them as it is
// compiled in.
#define TOML_SHARED_LIB 0
#undef TOML_HEADER_ONLY
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <optional>
#include <sstream>
#include <system_error>

#include "durable/read_bounded.h"
#include "format/adapters.h"

namespace pp::launcher {
namespace {

// The top-level keys ParseSettings reads. A setting added there needs its key here too, or its
// line would take effect and still be reported as unknown.
constexpr std::string_view kKnownKeys[] = {
    "adapter", "scale",       "filter",          "fullscreen",   "volume",
    "mute",    "mono_tint",   "launcher_marker", "renderer",     "zone_hint",
    "speak",   "speech_rate", "speech_voice",    "game_pointer", "crt"};

// What the lookups in one file share. It holds references only, so the table, the path and the
// message list must outlive it.
struct Reader {
  const toml::table& table;
  const std::filesystem::path& path;
  std::vector<std::string>& messages;

  void Complain(std::string_view key, std::string_view want) {
    messages.push_back("panelplay: " + path.string() + ": " + std::string(key) + " should be " +
                       std::string(want) + "; using the default");
  }

  // Tells three cases apart: an absent key gives nullopt silently, a value of another type gives
  // nullopt with a complaint, and a match gives the value. Ranges and names are left to the
  // caller, which then complains itself.
  template <typename T>
  std::optional<T> Get(std::string_view key, std::string_view want) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return std::nullopt;
    // No conversion is made: for an integer setting both 70.0 and "70" are refused.
    std::optional<T> value = node->value_exact<T>();
    if (!value) Complain(key, want);
    return value;
  }
};

// Compares exactly, case included, so "Sharp" is not found among the filter names.
template <typename E, std::size_t N>
std::optional<E> FindName(const std::string& name,
                          const std::pair<std::string_view, E> (&names)[N]) {
  for (const auto& [n, e] : names) {
    if (name == n) return e;
  }
  return std::nullopt;
}

constexpr std::pair<std::string_view, Filter> kFilterNames[] = {
    {"sharp", Filter::kSharp}, {"nearest", Filter::kNearest}, {"smooth", Filter::kSmooth}};
constexpr std::pair<std::string_view, Renderer> kRendererNames[] = {
    {"software", Renderer::kSoftware}, {"gpu", Renderer::kGpu}};
constexpr std::pair<std::string_view, MonoTint> kTintNames[] = {
    {"white", MonoTint::kWhite}, {"green", MonoTint::kGreen}, {"amber", MonoTint::kAmber}};

// An unset, empty or relative variable gives an empty path, which XdgDirsFrom takes as the sign to
// use its fall-back.
std::filesystem::path EnvPath(const GetEnv& get_env, const char* name) {
  const char* value = get_env(name);
  // XDG says a relative value is to be ignored.
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs.
std::filesystem::path PicturesFromUserDirs(const std::filesystem::path& file,
                                           const std::filesystem::path& home) {
  const durable::BoundedRead read = durable::ReadBounded(file, kMaxSettingsBytes);
  std::istringstream in(read.bytes);
  std::string line;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The first line that begins with the key decides the answer; a commented-out line does not
    // match.
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = line.substr(kKey.size());
    if (value.empty() || value.back() != '"') return {};
    value.pop_back();
    // With home /home/user, "$HOME/Pictures" loses its five-character prefix and gives
    // /home/user/Pictures.
    if (value.rfind("$HOME", 0) == 0) return home.string() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
    return {};
  }
  return {};
}

}  // namespace

LoadedSettings ParseSettings(std::string_view text, const std::filesystem::path& path) {
  LoadedSettings loaded;
  toml::parse_result parsed = toml::parse(text, path.string());
  // One syntax error sets the whole file aside: no setting is taken from it, and the message names
  // the line.
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    std::ostringstream message;
    message << "panelplay: " << path.string() << ":" << error.source().begin.line << ": "
            << error.description() << "; using the default settings";
    loaded.messages.push_back(message.str());
    return loaded;
  }
  const toml::table& table = parsed.table();
  Settings& s = loaded.settings;
  Reader read{table, path, loaded.messages};

  // Only top-level keys are walked, so a table such as [video] is reported once under its own name
  // and its contents are not looked at.
  for (const auto& [key, node] : table) {
    bool known = false;
    for (std::string_view k : kKnownKeys) known = known || key.str() == k;
    if (!known) {
      loaded.messages.push_back("panelplay: " + path.string() + ": unknown setting " +
                                std::string(key.str()) + " ignored");
    }
  }
  const std::string adapters = "one of " + JoinAdapterLetters(", ", ", ", "\"");
  if (auto v = read.Get<std::string>("adapter", adapters)) {
    // The length is tested first, so that an empty string is never indexed.
    if (v->size() == 1 && FindAdapter((*v)[0]) != nullptr) {
      s.adapter = (*v)[0];
    } else {
      read.Complain("adapter", adapters);
    }
  }
  if (auto v = read.Get<std::int64_t>("scale", "a whole number from 1 to 8")) {
    // The range is checked on the 64-bit value, before narrowing: 4294967299 would become 3 in a
    // 32-bit int and pass.
    if (*v >= 1 && *v <= 8) {
      s.scale = static_cast<int>(*v);
    } else {
      read.Complain("scale", "a whole number from 1 to 8");
    }
  }
  if (auto v = read.Get<std::string>("filter", "\"sharp\", \"nearest\" or \"smooth\"")) {
    if (auto f = FindName(*v, kFilterNames)) {
      s.filter = *f;
    } else {
      read.Complain("filter", "\"sharp\", \"nearest\" or \"smooth\"");
    }
  }
  if (auto v = read.Get<bool>("fullscreen", "true or false")) s.fullscreen = *v;
  if (auto v = read.Get<std::int64_t>("volume", "a whole number from 0 to 100")) {
    if (*v >= 0 && *v <= 100) {
      s.volume = static_cast<int>(*v);
    } else {
      read.Complain("volume", "a whole number from 0 to 100");
    }
  }
  if (auto v = read.Get<bool>("mute", "true or false")) s.mute = *v;
  if (auto v = read.Get<bool>("zone_hint", "true or false")) s.zone_hint = *v;
  if (auto v = read.Get<bool>("game_pointer", "true or false")) s.game_pointer = *v;
  if (auto v = read.Get<bool>("crt", "true or false")) s.crt = *v;
  if (auto v = read.Get<std::string>("mono_tint", "\"white\", \"green\" or \"amber\"")) {
    if (auto t = FindName(*v, kTintNames)) {
      s.mono_tint = *t;
    } else {
      read.Complain("mono_tint", "\"white\", \"green\" or \"amber\"");
    }
  }
  if (auto v = read.Get<std::string>("renderer", "\"software\" or \"gpu\"")) {
    if (auto r = FindName(*v, kRendererNames)) {
      s.renderer = *r;
    } else {
      read.Complain("renderer", "\"software\" or \"gpu\"");
    }
  }
  if (auto v = read.Get<bool>("speak", "true or false")) s.speak = *v;
  if (auto v = read.Get<std::int64_t>("speech_rate", "a whole number from -100 to 100")) {
    if (*v >= -100 && *v <= 100) {
      s.speech_rate = static_cast<int>(*v);
    } else {
      read.Complain("speech_rate", "a whole number from -100 to 100");
    }
  }
  if (auto v = read.Get<std::string>("speech_voice", "a voice name")) s.speech_voice = *v;
  if (auto v = read.Get<std::string>("launcher_marker", "two characters")) {
    // The length is counted in bytes.
    if (v->size() == 2) {
      s.launcher_marker = *v;
    } else {
      read.Complain("launcher_marker", "two characters");
    }
  }
  return loaded;
}

LoadedSettings LoadSettings(const std::filesystem::path& path) {
  const durable::BoundedRead file = durable::ReadBounded(path, kMaxSettingsBytes);
  if (!file.ok()) {
    LoadedSettings loaded;
    loaded.messages.push_back(
        file.fault == durable::ReadFault::kMissing
            ? "panelplay: no config file at " + path.string() + "; using the default settings"
            : "panelplay: the config file " + path.string() + " is not read (" + file.why +
                  "); using the default settings");
    return loaded;
  }
  return ParseSettings(file.bytes, path);
}

std::uint32_t MonoTintColour(MonoTint tint) {
  switch (tint) {
    case MonoTint::kGreen:
      // P1 phosphor.
      return 0x33FF33;
    case MonoTint::kAmber:
      // P3 phosphor.
      return 0xFFB000;
    // White leaves the switch for the return below, which also answers for a value outside the
    // enumeration.
    case MonoTint::kWhite:
      break;
  }
  return 0xFFFFFF;
}

// Searches the table that ParseSettings reads names from, so a name written to the config file
// parses back to the same filter.
std::string_view FilterName(Filter filter) {
  for (const auto& [n, f] : kFilterNames) {
    if (f == filter) return n;
  }
  return "sharp";
}

std::string_view MonoTintName(MonoTint tint) {
  for (const auto& [n, t] : kTintNames) {
    if (t == tint) return n;
  }
  return "white";
}

XdgDirs XdgDirsFrom(const GetEnv& get_env) {
  const std::filesystem::path home = EnvPath(get_env, "HOME");
  XdgDirs dirs;
  dirs.config_home = EnvPath(get_env, "XDG_CONFIG_HOME");
  if (dirs.config_home.empty()) dirs.config_home = home / ".config";
  dirs.data_home = EnvPath(get_env, "XDG_DATA_HOME");
  if (dirs.data_home.empty()) dirs.data_home = home / ".local/share";
  dirs.pictures = EnvPath(get_env, "XDG_PICTURES_DIR");
  // The environment wins over the file. config_home has to be settled by now, since user-dirs.dirs
  // is looked for inside it.
  if (dirs.pictures.empty()) {
    dirs.pictures = PicturesFromUserDirs(dirs.config_home / "user-dirs.dirs", home);
  }
  return dirs;
}

std::filesystem::path ConfigFilePath(const XdgDirs& dirs) {
  return dirs.config_home / "panelplay" / "config.toml";
}

std::string StoryName(const std::filesystem::path& data_dir) {
  std::filesystem::path p = data_dir.lexically_normal();
  // A trailing slash leaves an empty last component; the parent step drops just that slash, not
  // the folder's name.
  if (p.filename().empty()) p = p.parent_path();
  std::string name = p.filename().string();
  // A path such as "." holds no name, so it is resolved on the disk: from inside /games/harbour it
  // gives "harbour". The root folder has no name even then and ends up as "story".
  if (name.empty() || name == "." || name == "..") {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(data_dir, ec);
    if (!ec) name = absolute.filename().string();
  }
  return name.empty() ? "story" : name;
}

std::filesystem::path DefaultSaveDir(const XdgDirs& dirs, std::string_view story) {
  std::string safe;
  // Works byte by byte, so a letter outside ASCII becomes one underscore per UTF-8 byte: "café"
  // gives "caf__". A slash is replaced too, which keeps the result a single folder name.
  for (char c : story) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == ' ';
    safe += plain ? c : '_';
  }
  // These two pass the character test but would lead to the panelplay folder itself or to its
  // parent.
  if (safe.empty() || safe == "." || safe == "..") safe = "story";
  return dirs.data_home / "panelplay" / safe;
}

std::filesystem::path ScreenshotDir(const XdgDirs& dirs, const std::filesystem::path& save_dir) {
  std::error_code ec;
  // With the error code a failed check counts as no folder instead of throwing.
  if (!dirs.pictures.empty() && std::filesystem::is_directory(dirs.pictures, ec)) {
    return dirs.pictures;
  }
  return save_dir;
}

}  // namespace pp::launcher
