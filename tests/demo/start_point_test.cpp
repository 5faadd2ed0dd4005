// --start: play begins at an episode's presentation, past the title page, as a player who got
// there sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host/png_writer.h"
#include "support/panelplay_run.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// The script drives a whole run of the program: snap:episode3 leaves episode3.png in the snapshots
// folder, and its pixels are compared with the stored picture. The run is expected to end with
// status 3, not 0.
TEST(StartPoint, StartThreeOpensOnEpisodeThreesOpeningPicture) {
  // The process id keeps test processes running at once in separate folders; clearing first drops
  // what an earlier process with the same id left.
  const fs::path root = fs::temp_directory_path() / ("pp-start-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(root / "script.txt") << "snap:episode3\n";
  const auto run = testing::RunPanelplay(
      "--headless --start 3 --save-dir '" + (root / "save").string() + "' --snapshots '" +
      root.string() + "' --input '" + (root / "script.txt").string() + "'");
  EXPECT_EQ(run.status, 3) << run.output;
  const auto shown = host::ReadPng(root / "episode3.png");
  const auto expected =
      host::ReadPng(fs::path(PP_SOURCE_DIR) / "tests" / "demo" / "expected" / "episode3.png");
  // Stops here if either picture could not be read, since the next line dereferences both.
  ASSERT_TRUE(shown.has_value() && expected.has_value());
  EXPECT_TRUE(shown->rgb == expected->rgb);
  fs::remove_all(root);
}

// A start the story cannot give is a usage error of one line.
TEST(StartPoint, AStartTheStoryCannotGiveIsAUsageError) {
  const std::string demo = (fs::path(PP_SOURCE_DIR) / "demo" / "story").string();
  const struct {
    std::string arguments;
    // Looked for anywhere in the output, so a case may give only the start of its message, as the
    // one for --start x does.
    std::string message;
  } cases[] = {
      {"--start 7", "--start takes EPISODE[:STATE] with an episode 0 to 6: '7'"},
      {"--start x", "--start takes EPISODE[:STATE]"},
      {"--start 2:ine-helo --data '" + demo + "'",
       "episode 2 has no state named 'ine-helo' (did you mean 'ine-hello'?)"},
      {"--start 1 --flag nosuch --data '" + demo + "'", "--flag: no flag named 'nosuch'"},
      {"--start 1 --flag 50", "--flag: no flag named '50' (a story from data takes 1 to 49)"},
      {"--flag 21", "--flag needs --start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto run =
        testing::RunPanelplay("--headless --input /dev/null --save-dir /tmp/pp-start-" +
                              std::to_string(::getpid()) + " " + c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(see panelplay --help)\n"), std::string::npos) << run.output;
    // A single newline means the message and the help hint share one line.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
  fs::remove_all("/tmp/pp-start-" + std::to_string(::getpid()));
}

}  // namespace
}  // namespace pp
