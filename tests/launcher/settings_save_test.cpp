// The menu's options written back into the config file: what changed only, the rest kept.
#include "launcher/settings_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pp::launcher {
namespace {

namespace fs = std::filesystem;

// Returns the default settings with one change applied. The parameter is a plain function pointer,
// so the lambdas passed in cannot capture anything.
Settings Changed(void (*change)(Settings&)) {
  Settings s;
  change(s);
  return s;
}

TEST(SettingsSaveTest, OnlyChangedOptionsAreWrittenAndTheRestKept) {
  // What counts as changed is the difference between before and now, not between now and the text.
  // The second case's text says 70, but volume is written because 0 differs from the default held
  // here.
  const Settings before;
  struct Case {
    const char* name;
    std::string text;
    Settings now;
    std::string want;
  };
  // A rewritten line is replaced whole: "  volume=70 # loud" becomes "volume = 0", without its
  // indent and trailing comment, and a last line without a newline gets one. New keys go above the
  // first table header, since below it TOML would count them as part of that table; for the same
  // reason the volume under [later] is left alone.
  const Case cases[] = {
      {"no file yet", "", Changed([](Settings& s) { s.volume = 40; }), "volume = 40\n"},
      {"a line rewritten in place, comments and other settings kept",
       "# mine\nadapter = \"H\"\n  volume=70 # loud\nscale = 2",
       Changed([](Settings& s) { s.volume = 0; }),
       "# mine\nadapter = \"H\"\nvolume = 0\nscale = 2\n"},
      {"a key that only begins like one is not taken for it", "volume_x = 1\n",
       Changed([](Settings& s) { s.mute = true; }), "volume_x = 1\nmute = true\n"},
      {"every option, added before the first table", "scale = 2\n\n[later]\nvolume = 5\n",
       Changed([](Settings& s) {
         // Each value here must differ from its default, or its line would not be written and the
         // expected text would not match.
         s.volume = 90;
         s.mute = true;
         s.filter = Filter::kSmooth;
         s.mono_tint = MonoTint::kAmber;
         s.zone_hint = false;
         s.game_pointer = true;
         s.crt = true;
       }),
       "scale = 2\n\nvolume = 90\nmute = true\nfilter = \"smooth\"\nmono_tint = \"amber\"\n"
       "zone_hint = false\ngame_pointer = true\ncrt = true\n[later]\nvolume = 5\n"},
      // Settings the menu does not change (given on the command line, say) are not written.
      {"nothing of the menu changed", "# as it was\n", Changed([](Settings& s) {
         s.adapter = 'H';
         s.scale = 5;
         s.fullscreen = true;
       }),
       "# as it was\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithChangedOptions(c.text, before, c.now), c.want) << c.name;
  }
}

TEST(SettingsSaveTest, TheNextStartReadsWhatTheMenuChanged) {
  // Parsed from the same text that is rewritten below, so before and the file agree, as they do
  // after a real start.
  const Settings before = ParseSettings("volume = 70\nmute = true\n", "config.toml").settings;
  Settings now = before;
  now.volume = 20;
  now.mute = false;
  now.filter = Filter::kNearest;
  now.mono_tint = MonoTint::kGreen;
  now.zone_hint = false;
  now.game_pointer = true;
  now.crt = true;
  const LoadedSettings again =
      ParseSettings(WithChangedOptions("volume = 70\nmute = true\n", before, now), "config.toml");
  // A key or value written in a form the parser does not accept would leave a message here.
  EXPECT_TRUE(again.messages.empty());
  EXPECT_EQ(again.settings.volume, 20);
  EXPECT_FALSE(again.settings.mute);
  EXPECT_EQ(again.settings.filter, Filter::kNearest);
  EXPECT_EQ(again.settings.mono_tint, MonoTint::kGreen);
  EXPECT_FALSE(again.settings.zone_hint);
  EXPECT_TRUE(again.settings.game_pointer);
  EXPECT_TRUE(again.settings.crt);
}

TEST(SettingsSaveTest, TheFileAndItsFolderAreMadeAndAFailureSaysWhy) {
  const fs::path root =
      fs::temp_directory_path() / ("pp-settings-save-" + std::to_string(::getpid()));
  // A failed ASSERT leaves the test before the removal at its end, so leftovers are cleared here
  // too. It also means that SaveChangedOptions has to make both root and panelplay.
  fs::remove_all(root);
  const Settings before;
  Settings now;
  now.zone_hint = false;
  std::string error;
  const fs::path file = root / "panelplay" / "config.toml";
  ASSERT_TRUE(SaveChangedOptions(file, before, now, &error)) << error;
  std::ifstream in(file);
  // The stream iterators take every byte, including the final newline; the empty braces stand for
  // the end iterator.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "zone_hint = false\n");
  // After a successful save no config.toml.new may stay beside the file.
  EXPECT_FALSE(fs::exists(root / "panelplay" / "config.toml.new"));

  // The config folder's place taken by a plain file: nothing can be written there.
  std::ofstream(root / "blocked") << "x";
  // A plain file in the folder's place stops root as well, which removing write permission would
  // not.
  EXPECT_FALSE(SaveChangedOptions(root / "blocked" / "config.toml", before, now, &error));
  EXPECT_NE(error.find((root / "blocked").string()), std::string::npos) << error;
  fs::remove_all(root);
}

// A config file kept elsewhere through a link: the target changes and the link stays. A FIFO or
// a folder in the file's place is left as it is, and nothing waits on the FIFO.
TEST(SettingsSaveTest, ALinkIsWrittenThroughAndWhatIsNoFileIsLeftAlone) {
  const fs::path root =
      fs::temp_directory_path() / ("pp-settings-link-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "dotfiles");
  fs::create_directories(root / "config");
  std::ofstream(root / "dotfiles" / "panelplay.toml") << "# mine\nvolume = 70\n";
  // The target is in another folder, so a write through the link can be told from a new file put
  // in the link's place.
  fs::create_symlink(root / "dotfiles" / "panelplay.toml", root / "config" / "config.toml");
  const Settings before;
  Settings now;
  now.volume = 30;
  std::string error;
  ASSERT_TRUE(SaveChangedOptions(root / "config" / "config.toml", before, now, &error)) << error;
  // Renaming a new file onto this path would have replaced the link with a plain file.
  EXPECT_TRUE(fs::is_symlink(root / "config" / "config.toml"));
  std::ifstream in(root / "dotfiles" / "panelplay.toml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "# mine\nvolume = 30\n");

  // Opening a FIFO from one end normally blocks until the other end is opened, and nothing here
  // does that. The kind of file must therefore be checked before it is opened, or the test would
  // hang.
  ASSERT_EQ(::mkfifo((root / "fifo.toml").c_str(), 0600), 0);
  fs::create_directories(root / "folder.toml");
  for (const char* name : {"fifo.toml", "folder.toml"}) {
    EXPECT_FALSE(SaveChangedOptions(root / name, before, now, &error)) << name;
    EXPECT_NE(error.find("is not replaced"), std::string::npos) << error;
  }
  // The error alone does not show that nothing was touched, so the kind of each is looked at
  // again.
  EXPECT_TRUE(fs::is_fifo(root / "fifo.toml"));
  EXPECT_TRUE(fs::is_directory(root / "folder.toml"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace pp::launcher
