// The desktop's settings: the config file's, with only what the command line gives over them.
#include "launcher/settings_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folders.h"

namespace pp::launcher {
namespace {

// Gives each test its own config home and log. Because dirs_ points into the temporary folders,
// the config file of the user running the tests does not decide the result.
class SettingsMergeTest : public ::testing::Test {
 protected:
  SettingsMergeTest() { dirs_.config_home = folders_.root / "config"; }

  void WriteConfig(const std::string& text) {
    // The constructor only sets the path, so the folders above the config file are made here.
    std::filesystem::create_directories(ConfigFilePath(dirs_).parent_path());
    std::ofstream(ConfigFilePath(dirs_)) << text;
  }

  testing::TempFolders folders_{"settings-merge"};
  XdgDirs dirs_;
  std::ostringstream log_;
};

TEST_F(SettingsMergeTest, OptionsNotGivenLeaveTheFilesSettings) {
  WriteConfig(
      "adapter = \"H\"\nscale = 2\nfilter = \"nearest\"\nvolume = 35\nmono_tint = \"amber\"\n"
      "launcher_marker = \"QZ\"\nrenderer = \"gpu\"\n");
  // The options as the command line leaves them when none of these is given: the adapter and
  // the marker keep their defaults, which must not count as given.
  const Settings s = MergedSettings(Options{}, dirs_, log_);
  // H comes from the file, although Options{} carries an adapter of its own.
  EXPECT_EQ(s.adapter, 'H');
  EXPECT_EQ(s.launcher_marker, "QZ");
  EXPECT_EQ(s.scale, 2);
  EXPECT_EQ(s.filter, Filter::kNearest);
  EXPECT_EQ(s.volume, 35);
  // Neither the file nor the options mention mute, so this is the default from Settings.
  EXPECT_FALSE(s.mute);
  EXPECT_EQ(s.mono_tint, MonoTint::kAmber);
  EXPECT_EQ(s.renderer, Renderer::kGpu);
  EXPECT_EQ(log_.str(), "");
}

TEST_F(SettingsMergeTest, OptionsGivenOverrideTheFile) {
  WriteConfig(
      "adapter = \"H\"\nscale = 2\nfilter = \"nearest\"\nvolume = 35\nmono_tint = \"amber\"\n"
      "launcher_marker = \"QZ\"\nrenderer = \"gpu\"\nfullscreen = false\nmute = false\n");
  Options options;
  options.adapter = "T";
  // The adapter has a value even when the option is absent, so this flag marks T as given;
  // marker_given does the same for the marker.
  options.adapter_given = true;
  options.launcher_marker = "XY";
  options.marker_given = true;
  options.scale = 5;
  options.filter = "smooth";
  options.fullscreen = true;
  // Zero is a value like any other: it must replace the file's 35 and not pass for an option left
  // out.
  options.volume = 0;
  options.mute = true;
  options.mono_tint = "green";
  options.renderer = "software";
  // The file has no line for speak, so here the option is the only source.
  options.speak = true;
  const Settings s = MergedSettings(options, dirs_, log_);
  EXPECT_EQ(s.adapter, 'T');
  EXPECT_EQ(s.launcher_marker, "XY");
  EXPECT_EQ(s.scale, 5);
  EXPECT_EQ(s.filter, Filter::kSmooth);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.volume, 0);
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.mono_tint, MonoTint::kGreen);
  EXPECT_EQ(s.renderer, Renderer::kSoftware);
  EXPECT_TRUE(s.speak);
}

TEST_F(SettingsMergeTest, TheFilesMessagesGoToTheLog) {
  // A scale of 99 is not accepted: the default stays, and a message naming the key goes to the
  // log.
  WriteConfig("scale = 99\n");
  Options options;
  options.filter = "nearest";
  const Settings s = MergedSettings(options, dirs_, log_);
  // Comparing with a fresh Settings keeps the test valid if the default changes.
  EXPECT_EQ(s.scale, Settings{}.scale);
  // The refused line does not stop the command line's options from being applied.
  EXPECT_EQ(s.filter, Filter::kNearest);
  EXPECT_NE(log_.str().find("scale"), std::string::npos) << log_.str();
}

}  // namespace
}  // namespace pp::launcher
