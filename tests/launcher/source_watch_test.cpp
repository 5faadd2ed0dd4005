// --watch's look at the source folder: a change is acted on once, when it has settled, and an
// editor's hidden or backup files are no change.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "launcher/source_watch.h"
#include "support/temp_folders.h"

namespace pp::launcher {
namespace {

using namespace std::chrono_literals;

TEST(SourceWatch, AChangeCountsOnceWhenItHasSettled) {
  testing::TempFolders folders("source-watch");
  const auto src = folders.data();
  std::filesystem::create_directories(src / "episode0");
  std::ofstream(src / "story.toml") << "title = \"title.png\"\n";
  std::ofstream(src / "episode0" / "texts.txt") << "=== a\nhello\n";
  SourceWatch watch(src, 100ms);
  SourceWatch::Clock::time_point t{};
  const auto look = [&] {
    t += 100ms;
    return watch.Changed(t);
  };
  EXPECT_FALSE(look());  // nothing changed since it was built

  std::ofstream(src / "episode0" / "texts.txt", std::ios::app) << "more\n";
  EXPECT_FALSE(look());  // seen once: it may still be being written
  EXPECT_TRUE(look());   // the same again: settled
  EXPECT_FALSE(look());  // and built

  // Looks come no oftener than the interval.
  std::ofstream(src / "story.toml", std::ios::app) << "# x\n";
  EXPECT_FALSE(look());
  EXPECT_FALSE(watch.Changed(t + 10ms));
  EXPECT_FALSE(watch.Changed(t + 20ms));
  EXPECT_TRUE(look());

  // An editor's swap and backup files are not sources.
  std::ofstream(src / ".story.toml.swp") << "x";
  std::ofstream(src / "episode0" / "texts.txt~") << "x";
  EXPECT_FALSE(look());
  EXPECT_FALSE(look());
}

}  // namespace
}  // namespace pp::launcher
