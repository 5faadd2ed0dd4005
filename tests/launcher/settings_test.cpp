// The config file, its mistakes, and the XDG folders.
#include "launcher/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace pp::launcher {
namespace {

// Passes when one message contains the text as a substring, so the tests hold whatever the order
// of the messages and the wording around the text.
bool Mentions(const std::vector<std::string>& messages, const std::string& what) {
  for (const std::string& m : messages) {
    if (m.find(what) != std::string::npos) return true;
  }
  return false;
}

TEST(SettingsTest, EverySettingIsRead) {
  const LoadedSettings loaded = ParseSettings(
      "adapter = \"H\"\nscale = 2\nfilter = \"nearest\"\nfullscreen = true\nvolume = 35\n"
      "mute = true\nmono_tint = \"amber\"\nlauncher_marker = \"QZ\"\nrenderer = \"gpu\"\n"
      "zone_hint = false\nspeak = true\nspeech_rate = -40\nspeech_voice = \"female2\"\n"
      "game_pointer = true\ncrt = true\n",
      "config.toml");
  // An empty list shows that none of these fifteen lines was refused or unknown. Values at an edge
  // or of the wrong type are left to the next test.
  EXPECT_TRUE(loaded.messages.empty());
  EXPECT_FALSE(loaded.settings.zone_hint);
  EXPECT_TRUE(loaded.settings.game_pointer);
  EXPECT_TRUE(loaded.settings.crt);
  const Settings& s = loaded.settings;
  EXPECT_EQ(s.adapter, 'H');
  EXPECT_EQ(s.scale, 2);
  EXPECT_EQ(s.filter, Filter::kNearest);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.volume, 35);
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.mono_tint, MonoTint::kAmber);
  EXPECT_EQ(s.launcher_marker, "QZ");
  EXPECT_EQ(s.renderer, Renderer::kGpu);
  EXPECT_TRUE(s.speak);
  EXPECT_EQ(s.speech_rate, -40);
  EXPECT_EQ(s.speech_voice, "female2");
}

TEST(SettingsTest, MistakesGiveDefaultsAndSaySo) {
  const Settings defaults;
  // Broken TOML: every default, and where the file breaks.
  const LoadedSettings broken = ParseSettings("volume = 35\nscale = = 2\n", "/cfg/config.toml");
  EXPECT_EQ(broken.settings.volume, defaults.volume);
  // An ASSERT, since the lines below index messages[0] and must not run on an empty list.
  ASSERT_EQ(broken.messages.size(), 1u);
  EXPECT_NE(broken.messages[0].find("/cfg/config.toml:2"), std::string::npos) << broken.messages[0];
  EXPECT_NE(broken.messages[0].find("default"), std::string::npos);

  // A bad value loses only its own setting.
  const LoadedSettings bad = ParseSettings(
      "adapter = \"X\"\nscale = 9\nfilter = 3\nvolume = 101\nmono_tint = \"blue\"\n"
      "launcher_marker = \"P\"\nmute = \"yes\"\nfullscreen = true\ncolour = 1\nrenderer = 2\n"
      "zone_hint = 1\nspeech_rate = 101\nspeak = 1\n",
      "config.toml");
  EXPECT_EQ(bad.settings.adapter, defaults.adapter);
  EXPECT_EQ(bad.settings.scale, defaults.scale);
  EXPECT_EQ(bad.settings.filter, defaults.filter);
  EXPECT_EQ(bad.settings.volume, defaults.volume);
  EXPECT_EQ(bad.settings.mono_tint, defaults.mono_tint);
  // One letter is refused here, where the two letters QZ were taken above.
  EXPECT_EQ(bad.settings.launcher_marker, defaults.launcher_marker);
  EXPECT_EQ(bad.settings.mute, defaults.mute);
  EXPECT_EQ(bad.settings.renderer, defaults.renderer);
  EXPECT_EQ(bad.settings.speech_rate, defaults.speech_rate);
  EXPECT_EQ(bad.settings.speak, defaults.speak);
  // The one good line, set among the bad ones, still takes effect.
  EXPECT_TRUE(bad.settings.fullscreen);
  // colour is no setting at all, so its message is looked for by the words that say so. zone_hint
  // has no comparison above and is checked by its message alone.
  for (const char* key :
       {"adapter", "scale", "filter", "volume", "mono_tint", "launcher_marker", "mute", "renderer",
        "zone_hint", "speech_rate", "speak", "unknown setting colour"}) {
    EXPECT_TRUE(Mentions(bad.messages, key)) << key;
  }
  EXPECT_FALSE(Mentions(bad.messages, "fullscreen"));

  const std::filesystem::path missing =
      std::filesystem::path(PP_BINARY_DIR) / "settings_test" / "no-such" / "config.toml";
  const LoadedSettings none = LoadSettings(missing);
  EXPECT_EQ(none.settings.volume, defaults.volume);
  EXPECT_TRUE(Mentions(none.messages, "no config file at " + missing.string()));
}

// A config file that is not a regular one of at most 64 KB is never read (a FIFO never waited
// on, /dev/zero never read on and on): the defaults, and one line saying why.
TEST(SettingsTest, AConfigFileThatIsNoSmallRegularFileGivesTheDefaults) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(PP_BINARY_DIR) / "settings_test" / "kinds";
  // Clears what a run that stopped early left behind; mkfifo and create_symlink both fail on a
  // name that exists.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  // The case expects "a device", so a link is judged by what it leads to.
  fs::create_symlink("/dev/zero", dir / "zero");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The 11 bytes of the volume line come on top of the limit, so the file is 11 bytes too large.
  // It is valid TOML, the rest being one long comment, so only its size can keep volume 5 out. The
  // unnamed stream closes at the end of the statement, before the file is loaded.
  std::ofstream(dir / "large") << "volume = 5\n" << std::string(kMaxSettingsBytes, '#');
  const std::pair<const char*, const char*> cases[] = {{"folder", "a folder"},
                                                       {"zero", "a device"},
                                                       {"fifo", "a FIFO"},
                                                       {"large", "larger than 65536 bytes"}};
  for (const auto& [name, why] : cases) {
    // Nothing ever writes to the FIFO, so a loader that opened it and waited would hang the test
    // here.
    const LoadedSettings loaded = LoadSettings(dir / name);
    EXPECT_EQ(loaded.settings.volume, Settings().volume) << name;
    ASSERT_EQ(loaded.messages.size(), 1u) << name;
    EXPECT_NE(loaded.messages[0].find(std::string("(") + why + "); using the default settings"),
              std::string::npos)
        << loaded.messages[0];
  }
  fs::remove_all(dir);
}

TEST(SettingsTest, XdgFolders) {
  const std::filesystem::path root = std::filesystem::path(PP_BINARY_DIR) / "settings_test";
  std::filesystem::create_directories(root / "home/.config");
  std::filesystem::create_directories(root / "home/Bilder");
  std::ofstream(root / "home/.config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const std::string home = (root / "home").string();

  std::map<std::string, std::string> env = {{"HOME", home}, {"XDG_DATA_HOME", "relative/data"}};
  // Stands in for getenv, with nullptr for an unset name. It holds env by reference, so the
  // changes made further down are seen by the next call. The pointer leads into the map's own
  // string and lasts only until that entry is changed.
  auto get = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  XdgDirs dirs = XdgDirsFrom(get);
  EXPECT_EQ(dirs.config_home, root / "home/.config");
  // A relative XDG value is ignored, as the XDG rules say.
  EXPECT_EQ(dirs.data_home, root / "home/.local/share");
  // $HOME in the file is replaced by the HOME that get returns, not by that of the process running
  // the test.
  EXPECT_EQ(dirs.pictures, root / "home/Bilder");
  EXPECT_EQ(ConfigFilePath(dirs), root / "home/.config/panelplay/config.toml");
  EXPECT_EQ(ScreenshotDir(dirs, "/saves"), root / "home/Bilder");

  env["XDG_CONFIG_HOME"] = "/etc/xdg-test";
  env["XDG_DATA_HOME"] = "/srv/data";
  // dirs still holds the earlier answers; the folders have to be worked out again after env
  // changes.
  dirs = XdgDirsFrom(get);
  EXPECT_EQ(dirs.config_home, "/etc/xdg-test");
  EXPECT_EQ(dirs.data_home, "/srv/data");
  // No user-dirs.dirs there: screenshots go with the saves.
  EXPECT_TRUE(dirs.pictures.empty());
  EXPECT_EQ(ScreenshotDir(dirs, "/saves"), "/saves");
  EXPECT_EQ(DefaultSaveDir(dirs, "harbour"), "/srv/data/panelplay/harbour");
  // Each slash becomes an underscore, so ../x/y turns into the single folder name .._x_y and stays
  // directly below panelplay.
  EXPECT_EQ(DefaultSaveDir(dirs, "../x/y"), "/srv/data/panelplay/.._x_y");
  // With no slash to replace, .. would still mean the parent folder, so a fixed name takes its
  // place.
  EXPECT_EQ(DefaultSaveDir(dirs, ".."), "/srv/data/panelplay/story");
}

TEST(SettingsTest, StoryNameIsTheDataFolders) {
  EXPECT_EQ(StoryName("stories/harbour"), "harbour");
  // A path ending in a slash has an empty filename(), and one ending in /./ has a dot before that;
  // the name is the last real folder in both cases.
  EXPECT_EQ(StoryName("stories/harbour/"), "harbour");
  EXPECT_EQ(StoryName("/data/the ship/./"), "the ship");
}

}  // namespace
}  // namespace pp::launcher
