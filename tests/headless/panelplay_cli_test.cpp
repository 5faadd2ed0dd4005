#include <gtest/gtest.h>

#include "support/panelplay_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using pp::testing::RunPanelplay;
std::string Panelplay() {
  return pp::testing::PanelplayPath();
}

TEST(PanelplayCliTest, HelpListsEveryOption) {
  ASSERT_TRUE(std::filesystem::exists(Panelplay())) << Panelplay();
  const pp::testing::PanelplayResult help = RunPanelplay("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--data", "--save-dir", "--adapter", "E|C|A|T|H", "--headless", "--input", "--snapshots",
        "--record-audio", "-- ARG1 ARG2", "--help", "--version", "--launcher-marker"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  // The developer settings stay out of the help.
  EXPECT_EQ(help.output.find("--near-heap-bytes"), std::string::npos);
}

TEST(PanelplayCliTest, ExplainsWhatIsMissingOrWrong) {
  const std::filesystem::path dir = std::filesystem::path(PP_BINARY_DIR) / "panelplay_cli_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "bad.txt") << "Enter\nDown Entr\n";
  const std::string data = " --data '" + dir.string() + "'";

  // Without --data the built-in demo plays; with no input it waits at its title page.
  const pp::testing::PanelplayResult no_data =
      RunPanelplay("--headless --save-dir '" + (dir / "save").string() + "'");
  EXPECT_EQ(no_data.status, 3) << no_data.output;

  // A folder that is not a story: the launcher names the files the first episode lacks.
  const pp::testing::PanelplayResult not_a_story = RunPanelplay("--headless" + data);
  EXPECT_EQ(not_a_story.status, 2);
  EXPECT_NE(not_a_story.output.find("missing: pretext.bin E garde0.bin"), std::string::npos)
      << not_a_story.output;

  // A save folder that is the data folder could never be written: refused before the game.
  const pp::testing::PanelplayResult same_folder =
      RunPanelplay("--headless" + data + " --save-dir '" + dir.string() + "'");
  EXPECT_EQ(same_folder.status, 2);
  EXPECT_NE(same_folder.output.find("must not be the data folder"), std::string::npos)
      << same_folder.output;

  const pp::testing::PanelplayResult bad_script =
      RunPanelplay("--headless --save-dir '" + (dir / "save").string() + "' --input '" +
                   (dir / "bad.txt").string() + "'");
  EXPECT_EQ(bad_script.status, 2);
  EXPECT_NE(bad_script.output.find("bad.txt:2: unknown token 'Entr'"), std::string::npos)
      << bad_script.output;

  const pp::testing::PanelplayResult bad_adapter =
      RunPanelplay("--headless" + data + " --adapter X");
  EXPECT_NE(bad_adapter.status, 0);
  EXPECT_NE(bad_adapter.output.find("--adapter"), std::string::npos) << bad_adapter.output;
}

}  // namespace
