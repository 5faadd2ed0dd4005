// The story compiler on the worked example and on broken copies of it, and the round trip from
// sources to data to sources.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "kit/file_io.h"
#include "kit/png_image.h"
#include "kit/story_checker.h"
#include "kit/story_compiler.h"
#include "kit/story_graph.h"
#include "kit/story_reader.h"
#include "kit/story_unpacker.h"
#include "kit/tune_file.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

using testing::AppendText;
using testing::ExampleSource;
using testing::ReadText;
using testing::ReplaceIn;
using testing::ScratchFolder;
using testing::WriteText;
namespace fs = std::filesystem;

// Goes from a source folder to the finished data files, keyed by file name. Tests compare these
// maps, so two differently written sources count as equal when they give the same bytes. A compile
// error is passed on as it is.
Result<std::map<std::string, std::vector<std::uint8_t>>> BuildFiles(const fs::path& source) {
  auto compiled = CompileStory(source);
  if (!compiled) return Error{compiled.error()};
  return StoryFiles(compiled->story);
}

TEST(StoryCompiler, NumbersTheExamplesNames) {
  auto compiled = CompileStory(ExampleSource());
  ASSERT_TRUE(compiled) << compiled.error();
  ASSERT_EQ(compiled->story.episodes.size(), 1u);
  const World& w = compiled->story.episodes[0].world;
  // anna is person 1 with her portrait as picture 1; lamp takes the next free number.
  EXPECT_EQ(w.zones[6].zoneItems, (std::array<std::uint8_t, 5>{1, 0, 0, 0, 0}));
  EXPECT_EQ(w.persons[0].firstState, 0);
  EXPECT_TRUE(compiled->story.episodes[0].pictures.contains(1));
  EXPECT_EQ(w.zones[7].zoneItems[0], 2);
  EXPECT_EQ(w.zones[7].zoneLeft, 200);
  EXPECT_EQ(w.zones[7].zoneBottom, 71);
  // anna-hello: text hello (1), choices ask-lamp (2) to anna-lamp (step 2) setting asked
  // (local flag 1), goodbye (3) to anna-bye (step 3).
  const StateRecord& hello = w.states[0];
  EXPECT_EQ(hello.metText, 1);
  // Numbers of texts count from 1, so the 0 in the third place means that the state has only two
  // choices.
  EXPECT_EQ(hello.choiceTexts, (std::array<std::uint8_t, 3>{2, 3, 0}));
  // Steps count from 1 while the state table counts from 0: person 1 starts at state 0, so step 2
  // is w.states[1], anna-lamp, and step 3 is w.states[2], anna-bye.
  EXPECT_EQ(hello.choiceUpdatesMet[0][0], (PersonUpdate{1, 2}));
  EXPECT_EQ(hello.choiceEffects[0][0], 1);
  EXPECT_EQ(hello.choiceUpdatesMet[1][0], (PersonUpdate{1, 3}));
  // anna-lamp tests asked, shows lamp at (200, 40) and makes the lamp zone (7) live: flag 10.
  const StateRecord& lamp = w.states[1];
  EXPECT_EQ(lamp.conditions[0], 1);
  EXPECT_EQ(lamp.metPicture, 2);
  EXPECT_EQ(lamp.metX, 200);
  EXPECT_EQ(lamp.metY, 40);
  // An episode can name at most 9 local flags, so 10 lies just past them and cannot clash with
  // asked, which is flag 1.
  EXPECT_EQ(lamp.effects[0], 10);
  // anna-bye's leave needs looked:lamp (flag 15) and ends the episode either way.
  const StateRecord& bye = w.states[2];
  EXPECT_EQ(bye.choiceConditions[0][0], 15);
  EXPECT_EQ(bye.choiceUpdatesMet[0][0], (PersonUpdate{1, 99}));
  EXPECT_EQ(bye.choiceUpdatesFailed[0][0], (PersonUpdate{1, 99}));
  EXPECT_EQ(compiled->story.episodes[0].texts.size(), 6u);
  EXPECT_EQ(compiled->story.episodes[0].tune.back(), kTuneRestart);
  EXPECT_EQ(compiled->names.episodes[0].states[1].name, "anna-lamp");
  // The colon at the end of the prefix checks that the place goes on with a line number.
  EXPECT_EQ(compiled->names.episodes[0].states[1].place.rfind("episode0/episode.toml:", 0), 0u);
  // Title, background, corner, portrait and lamp are previewed.
  EXPECT_EQ(compiled->previews.size(), 5u);
}

TEST(StoryCompiler, SourcesToDataToSourcesGiveTheSameFiles) {
  ScratchFolder scratch;
  auto first = BuildFiles(ExampleSource());
  ASSERT_TRUE(first) << first.error();
  auto compiled = CompileStory(ExampleSource());
  ASSERT_TRUE(compiled);
  ASSERT_TRUE(WriteStoryFolder(compiled->story, scratch.root()));
  auto data = ReadStoryData(scratch.root());
  ASSERT_TRUE(data) << data.error();
  // The data holds numbers and not the names of the sources, so the unpacked sources carry names
  // of the unpacker's making. Equal files at the end show that those names are numbered back to
  // the same values.
  ASSERT_TRUE(UnpackStory(*data, scratch.root() / "unpacked"));
  auto second = BuildFiles(scratch.root() / "unpacked");
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(*first, *second);
}

// story.toml's name goes beside the data as name.txt, survives a read and an unpack, and a
// story without one gets no name file.
TEST(StoryCompiler, TheStorysNameTravelsWithItsData) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  auto unnamed = BuildFiles(src);
  ASSERT_TRUE(unnamed) << unnamed.error();
  EXPECT_FALSE(unnamed->contains("name.txt"));
  // The backslashes are doubled for C++, so the file itself holds \" and the TOML reader turns
  // that into a plain quote. The quotes in the name check that unpacking escapes them again.
  AppendText(src / "story.toml", "name = \"The Lamp \\\"of\\\" Anna\"\n");
  auto named = BuildFiles(src);
  ASSERT_TRUE(named) << named.error();
  const std::string name_file = "The Lamp \"of\" Anna\n";
  EXPECT_EQ(named->at("name.txt"), std::vector<std::uint8_t>(name_file.begin(), name_file.end()));
  auto compiled = CompileStory(src);
  ASSERT_TRUE(compiled);
  // The data gets a folder of its own here, because scratch already holds the copied sources.
  fs::create_directories(scratch.root() / "data");
  ASSERT_TRUE(WriteStoryFolder(compiled->story, scratch.root() / "data"));
  auto data = ReadStoryData(scratch.root() / "data");
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(data->name, "The Lamp \"of\" Anna");
  ASSERT_TRUE(UnpackStory(*data, scratch.root() / "unpacked"));
  auto again = BuildFiles(scratch.root() / "unpacked");
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, *named);
  // A name.txt of another program's (no name in it) is not taken for one.
  WriteText(scratch.root() / "data" / "name.txt", "two\nlines\n");
  auto other = ReadStoryData(scratch.root() / "data");
  ASSERT_TRUE(other) << other.error();
  EXPECT_EQ(other->name, "");
}

// A story whose data no source names: raw references out of range, a zone off the screen,
// reserved bytes, second codes of letters, tunes that lean on carried-over state, pictures
// numbered past the persons and up to 128, and an episode 6 whose objects show texts.
StoryFolder OddStory() {
  StoryFolder story = MinimalStory(7);
  story.common_texts[3] = {31, 90, 200, 'x', 143, 27, 60};
  story.colour_files['E'].tables[1][5] = {2, 13};
  story.colour_files['H'].tables[0][9] = {0, 8};
  // Some values depend on the episode, so that data put back under the wrong one would show:
  // picture 3 has colour e + 5, which runs from 5 to 11 and stays below 16, and one tune byte is
  // 0x80 + e.
  for (int e = 0; e < 7; ++e) {
    EpisodeFiles& f = story.episodes[static_cast<std::size_t>(e)];
    World& w = f.world;
    f.texts.push_back({'=', '=', '=', 13, 13});
    f.texts.push_back({31, 83, 76, 'A', 13, 'b'});
    f.pictures[3] = SolidPicture(1, 8, static_cast<std::uint8_t>(e + 5));
    f.pictures[128] = SolidPicture(4, 16, 9);
    w.persons[0] = {2, 0, 0, 7};
    w.persons[2] = {5, 1, 3, 0};
    // The zeros between used numbers matter here and in the state below. A source form that listed
    // just the used entries would close the gaps, and {3, 0, 25, 1, 0} would come back as {3, 25,
    // 1, 0, 0}.
    w.zones[6] = {0, 0, 319, 143, {3, 0, 25, 1, 0}, 4};
    w.zones[2] = {-5, 400, 10, 500, {9, 8, 7, 6, 5}, 0};
    // In episode 6 an object's number names a text, so it is given 2 there, while in the others it
    // is 3, the picture added above.
    w.zones[9] = {16, 16, 47, 47, {e == 6 ? std::uint8_t{2} : std::uint8_t{3}, 0, 0, 0, 0}, 0};
    w.animations[1] = {2, 9, {3, 128, 0, 0, 0}, 1, {8, -16, 0, 0, 0}, {0, 300, 0, 0, 0}};
    StateRecord& s = w.states[5];
    s.conditions = {0, 12, 0, 200, 0};
    s.metText = 2;
    s.failText = 40;
    s.metPicture = 51;
    s.failPicture = 3;
    s.metX = -7;
    s.effects = {60, 0, 3, 255, 0};
    s.choiceTexts = {1, 0, 2};
    s.choiceUpdatesMet[0] = {PersonUpdate{3, 1}, PersonUpdate{0, 0}, PersonUpdate{1, 99},
                             PersonUpdate{30, 2}};
    // Both halves of an update are tested alone, a step without a person and a person with step 0,
    // since neither may be taken for an empty entry and dropped.
    s.choiceUpdatesFailed[2] = {PersonUpdate{0, 4}, PersonUpdate{3, 0}, PersonUpdate{1, 250},
                                PersonUpdate{}};
    s.choiceEffects[1] = {0, 0, 0, 0, 17};
    s.reserved43 = 8;
    w.states[109].metPicture = 200;
    f.tune = {0xC3, 0x85, 0xC2, 0xD7, static_cast<std::uint8_t>(0x80 + e), 0xE9, 0xFF, 0x20};
  }
  return story;
}

// The odd story goes through data files first and then through sources, so a value lost in
// writing, reading, unpacking or compiling shows up here. The parts are compared one by one so
// that a failure tells which of them changed.
TEST(StoryCompiler, UnpackThenBuildReproducesAnyDataFolder) {
  ScratchFolder scratch;
  const StoryFolder odd = OddStory();
  ASSERT_TRUE(WriteStoryFolder(odd, scratch.root()));
  auto data = ReadStoryData(scratch.root());
  ASSERT_TRUE(data) << data.error();
  ASSERT_TRUE(UnpackStory(*data, scratch.root() / "unpacked"));
  auto rebuilt = CompileStory(scratch.root() / "unpacked");
  ASSERT_TRUE(rebuilt) << rebuilt.error() << "\n"
                       << ReadText(scratch.root() / "unpacked/episode0/episode.toml");
  const StoryFolder& back = rebuilt->story;
  EXPECT_EQ(back.common_texts, odd.common_texts);
  EXPECT_EQ(back.title, odd.title);
  EXPECT_EQ(back.colour_files, odd.colour_files);
  // This has to stop the test when it fails, because the loop uses the same index for both lists.
  ASSERT_EQ(back.episodes.size(), odd.episodes.size());
  for (std::size_t e = 0; e < odd.episodes.size(); ++e) {
    SCOPED_TRACE("episode " + std::to_string(e));
    EXPECT_TRUE(back.episodes[e].world == odd.episodes[e].world);
    EXPECT_EQ(back.episodes[e].texts, odd.episodes[e].texts);
    EXPECT_EQ(back.episodes[e].pictures, odd.episodes[e].pictures);
    EXPECT_EQ(back.episodes[e].presentation, odd.episodes[e].presentation);
    EXPECT_EQ(back.episodes[e].tune, odd.episodes[e].tune);
  }
}

TEST(StoryCompiler, UnpackThenBuildKeepsRandomTables) {
  // Sparse random tables (a world file must fit its 2000 bytes) in episode 0 and in episode 6,
  // whose objects show texts, and random tunes: every field at any value must come back through the
  // sources, and the checker and the graph must take them too.
  std::mt19937 random(1234);
  // The generator is seeded once with a fixed number, so the rounds differ from each other but a
  // failing round comes back the same on the next run.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    StoryFolder story = MinimalStory(7);
    for (const std::size_t e : {std::size_t{0}, std::size_t{6}}) {
      EpisodeFiles& files = story.episodes[e];
      std::vector<std::uint8_t> tables(kWorldTablesBytes);
      // About one byte in 25 gets a random value and the others stay 0. Tables filled more densely
      // would compress badly and could pass the limit on the world file.
      for (auto& b : tables) b = random() % 25 == 0 ? static_cast<std::uint8_t>(random()) : 0;
      auto world = WorldFromTableBytes(tables);
      ASSERT_TRUE(world);
      files.world = *world;
      files.texts.resize(random() % 20);
      for (Text& t : files.texts) {
        t.resize(random() % 12);
        for (auto& b : t) b = static_cast<std::uint8_t>(random() % 127);
      }
      // A note first, no invalid octave before the restart, anything behind it.
      files.tune = {0xC1};
      for (int k = 0; k < 40; ++k) {
        const auto b = static_cast<std::uint8_t>(random());
        // A drawn byte is dropped if it is the restart, which would end the tune early, or if it
        // lies strictly between the last named octave and kTuneUnit. The tune may therefore have
        // fewer than 40 random bytes.
        if (b != kTuneRestart && (b <= kTuneLastNamedOctave || b >= kTuneUnit))
          files.tune.push_back(b);
      }
      files.tune.push_back(kTuneRestart);
      for (int k = 0; k < 5; ++k) files.tune.push_back(static_cast<std::uint8_t>(random()));
      for (int k = 0; k < 6; ++k) {
        // Numbers run from 1 to 128. A number drawn twice replaces the earlier picture, so an
        // episode may gain fewer than six.
        files.pictures[1 + static_cast<int>(random() % 128)] =
            SolidPicture(1, 8, static_cast<std::uint8_t>(k));
      }
    }
    const StoryNames names = DefaultNames(story);
    // What the checker finds in random tables does not matter, only that it gets through them and
    // reports something. The graph is likewise only asked to produce its output.
    EXPECT_FALSE(CheckStory(story, names).empty());
    EXPECT_NE(StoryGraphDot(story, names).find("digraph"), std::string::npos);

    ScratchFolder scratch;
    ASSERT_TRUE(UnpackStory(story, scratch.root()));
    auto back = CompileStory(scratch.root());
    ASSERT_TRUE(back) << back.error();
    for (const std::size_t e : {std::size_t{0}, std::size_t{6}}) {
      const auto want = WorldTableBytes(story.episodes[e].world);
      const auto got = WorldTableBytes(back->story.episodes[e].world);
      // The tables are compared as bytes so that a failure can name the first offset that differs.
      // The two values are read through the iterators only when the expectation fails, which is
      // when they do not point at the end.
      const auto differ = std::mismatch(want.begin(), want.end(), got.begin());
      EXPECT_TRUE(differ.first == want.end())
          << "episode " << e << ", first difference at table byte " << (differ.first - want.begin())
          << ": " << int{*differ.first} << " became " << int{*differ.second};
      EXPECT_EQ(back->story.episodes[e].texts, story.episodes[e].texts);
      EXPECT_EQ(back->story.episodes[e].pictures, story.episodes[e].pictures);
      EXPECT_EQ(back->story.episodes[e].tune, story.episodes[e].tune);
    }
  }
}

// Gives the line, counted from 1, of the given occurrence of needle, also counted from 1. In
// "a\nb\na" the second "a" is at offset 4 with two newlines before it, so the answer is 3. If
// there are too few occurrences the answer is -1, which matches no real place and makes the case
// fail.
int LineOf(const std::string& text, const std::string& needle, int occurrence = 1) {
  std::size_t at = 0;
  for (int k = 0; k < occurrence; ++k) {
    at = text.find(needle, k == 0 ? 0 : at + 1);
    if (at == std::string::npos) return -1;
  }
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Joins what item returns for 0 up to count - 1, so the last of 20 items is number 19.
std::string Repeat(int count, const std::function<std::string(int)>& item) {
  std::string out;
  for (int i = 0; i < count; ++i) out += item(i);
  return out;
}

TEST(StoryCompiler, DitherIsSetPerEpisodeAndPerPicture) {
  // Mid grey lies halfway between colours 7 and 8: plain it takes one, dithered both.
  const auto grey_colours = [](const std::string& episode_line, const std::string& entry) {
    ScratchFolder scratch;
    const fs::path src = scratch.CopyExample();
    auto png = EncodeRgbPng(8, 8, std::vector<std::uint8_t>(8 * 8 * 3, 0x80));
    EXPECT_TRUE(png && WriteFileBytes(src / "episode0/grey.png", *png));
    const fs::path toml = src / "episode0/episode.toml";
    // The setting goes before everything else in the file because in TOML a key placed after a
    // table header belongs to that table and not to the episode.
    WriteText(toml, episode_line + ReadText(toml));
    // The grey picture is put right after the lamp so that it lands in the same table of pictures.
    ReplaceIn(toml, "lamp = \"lamp.png\"\n", "lamp = \"lamp.png\"\ngrey = " + entry + "\n");
    auto compiled = CompileStory(src);
    EXPECT_TRUE(compiled) << compiled.error();
    std::set<std::uint8_t> colours;
    if (compiled) {
      for (const auto& [n, picture] : compiled->story.episodes[0].pictures) {
        // The picture is recognised by its size, one column of 8 lines, so the test need not know
        // which number the compiler gave it.
        if (picture.columns == 1 && picture.lines == 8) {
          colours.insert(picture.pixels.begin(), picture.pixels.end());
        }
      }
    }
    // After a failed compile the set is empty and the count 0, which matches none of the expected
    // values.
    return colours.size();
  };
  EXPECT_EQ(grey_colours("", "\"grey.png\""), 1u);
  EXPECT_EQ(grey_colours("dither = true\n", "\"grey.png\""), 2u);
  // The picture's own setting wins over the episode's, here to switch dithering off and in the
  // next line to switch it on.
  EXPECT_EQ(grey_colours("dither = true\n", "{ file = \"grey.png\", dither = false }"), 1u);
  EXPECT_EQ(grey_colours("", "{ file = \"grey.png\", dither = true }"), 2u);
}

// Noise in two colours per segment: a picture that hardly compresses.
void WriteNoisePicture(const fs::path& path, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> pixels(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x0 = 0; x0 < 320; x0 += 8) {
      const auto a = static_cast<std::uint8_t>(random() % 16);
      const auto b = static_cast<std::uint8_t>(random() % 16);
      // Each run of 8 pixels uses just a and b, because a stored segment has room for two colours;
      // a third would make the picture fail for another reason than its size.
      for (int x = x0; x < x0 + 8; ++x) pixels[y * 320 + x] = random() % 2 ? a : b;
    }
  }
  std::vector<std::uint32_t> palette(16, 0x123456);
  auto png = EncodeIndexedPng(320, 200, pixels, palette);
  ASSERT_TRUE(png);
  ASSERT_TRUE(WriteFileBytes(path, *png));
}

// Each case breaks one limit in a copy of the example, mostly by a single step, and keeps clear of
// the other limits so that the expected fault is the first one met. The counts add to what the
// example already holds, so a person, state, object or text added there changes the numbers needed
// here.
TEST(StoryCompiler, EveryLimitIsNamedAtItsFileAndLine) {
  const std::string episode = "episode0/episode.toml";
  const struct Case {
    const char* what;
    // Changes the copied sources; returns the expected "FILE:LINE".
    std::function<std::string(const fs::path&)> change;
    const char* message;
  } cases[] = {
      {"21 persons",
       [&](const fs::path& src) {
         // The example has one person, so 20 more make 21, and the place is the header of the last
         // one.
         AppendText(src / episode, Repeat(20, [](int i) {
                      return "[[person]]\nname = \"p" + std::to_string(i) + "\"\n";
                    }));
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "[[person]]", 21));
       },
       "at most 20 persons, this is one more"},
      {"6 object zones",
       [&](const fs::path& src) {
         AppendText(src / episode, Repeat(5, [](int i) {
                      return "[[object]]\nname = \"o" + std::to_string(i) +
                             "\"\nrect = [0, 0, 8, 8]\n";
                    }));
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "[[object]]", 6));
       },
       "at most 5 object zones"},
      {"13 animations",
       [&](const fs::path& src) {
         // The example has no animations, so here all 13 are added.
         AppendText(src / episode, Repeat(13, [](int i) {
                      return "[[animation]]\nname = \"a" + std::to_string(i) + "\"\n";
                    }));
         return episode + ":" +
                std::to_string(LineOf(ReadText(src / episode), "[[animation]]", 13));
       },
       "at most 12 animations"},
      {"6 frames",
       [&](const fs::path& src) {
         // The frames stand at x = 0, 8, 16 and so on. The sixth is at 8 * 5 = 40, which gives
         // LineOf a string that appears once.
         AppendText(src / episode,
                    "[[animation]]\nname = \"wave\"\nframes = [\n" + Repeat(6, [](int i) {
                      return "  { picture = \"lamp\", at = [" + std::to_string(8 * i) + ", 0] },\n";
                    }) + "]\n");
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "at = [40, 0]"));
       },
       "at most 5 frames"},
      {"111 states",
       [&](const fs::path& src) {
         // Three states are there already, and 3 + 108 = 111.
         AppendText(src / episode, Repeat(108, [](int i) {
                      return "[[state]]\nname = \"s" + std::to_string(i) + "\"\n";
                    }));
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "[[state]]", 111));
       },
       "at most 110 states"},
      {"112 texts",
       [](const fs::path& src) {
         // The example's 6 texts and these 106 make 112. Each is just "hi", so the limit on the
         // number of texts is met long before the one on their bytes.
         AppendText(src / "episode0/texts.txt",
                    Repeat(106, [](int i) { return "=== x" + std::to_string(i) + "\nhi\n"; }));
         return "episode0/texts.txt:" +
                std::to_string(LineOf(ReadText(src / "episode0/texts.txt"), "=== x105"));
       },
       "an episode holds at most 111 texts"},
      {"6000 bytes of texts",
       [](const fs::path& src) {
         // With 226 bytes there already, the texts y0 to y56 bring the total to 226 + 57 * 100 =
         // 5926, which still fits; y57 makes it 6026.
         AppendText(src / "episode0/texts.txt", Repeat(60, [](int i) {
                      return "=== y" + std::to_string(i) + "\n" + std::string(99, 'a') + "\n";
                    }));
         // The example's texts take 226 bytes; 58 more of 100 pass 6000.
         return "episode0/texts.txt:" +
                std::to_string(LineOf(ReadText(src / "episode0/texts.txt"), "=== y57"));
       },
       "the texts pass the 6000 bytes"},
      {"2000 bytes of world",
       [&](const fs::path& src) {
         // With the example's 3 states this gives 103, below the limit of 110, so the size of the
         // tables is what fails. The filled fields are there to give each state something that
         // does not compress away.
         AppendText(src / episode, Repeat(100, [](int i) {
                      return "[[state]]\nname = \"w" + std::to_string(i) +
                             "\"\nat = [1001, 1002]\nfail_at = [1003, 1004]\n"
                             "reserved = [1, 2, 3, 4, 5]\neffects = [\"+flag1\", \"+flag2\", "
                             "\"+flag3\", \"+flag4\", \"+flag5\"]\n";
                    }));
         // Each state takes 22 bytes compressed, so the 3 + 77th passes the 2000.
         return episode + ":";
       },
       "the world tables compress to"},
      {"33000 bytes of pictures",
       [&](const fs::path& src) {
         // A noise picture has 40 * 200 = 8000 segments, each with a pixel byte and a colour byte,
         // so about 16000 bytes. Two come to some 32000 and still fit; the third passes 33000, and
         // the place is the line that names it.
         for (unsigned k = 0; k < 3; ++k) {
           WriteNoisePicture(src / ("episode0/noise" + std::to_string(k) + ".png"), k);
         }
         // Picture entries must stand inside their table, so they are inserted beside the lamp.
         // Appended to the end of the file they would belong to whichever table comes last.
         ReplaceIn(src / episode, "lamp = \"lamp.png\"\n",
                   "lamp = \"lamp.png\"\nnoise0 = \"noise0.png\"\nnoise1 = \"noise1.png\"\n"
                   "noise2 = \"noise2.png\"\n");
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "noise2 ="));
       },
       "episode0/noise2.png: the game pictures pass the 33000 bytes of a picture bank here"},
      {"800 bytes of tune",
       [](const fs::path& src) {
         // The line break in front puts the loop on a line of its own, and the fault is placed
         // there although the 800 notes come from repeating it.
         AppendText(src / "episode0/tune.txt", "\n[ c1 d1 ]*400\n");
         return "episode0/tune.txt:" +
                std::to_string(LineOf(ReadText(src / "episode0/tune.txt"), "[ c1 d1 ]*400"));
       },
       "the tune passes the 800 bytes"},
      {"picture width",
       [&](const fs::path& src) {
         std::vector<std::uint32_t> palette(16, 0);
         // The height of 8 is allowed, so only the width of 12, which is not a whole number of
         // 8-pixel columns, can be refused.
         auto png = EncodeIndexedPng(12, 8, std::vector<std::uint8_t>(96, 0), palette);
         EXPECT_TRUE(png && WriteFileBytes(src / "episode0/odd.png", *png));
         ReplaceIn(src / episode, "lamp = \"lamp.png\"\n",
                   "lamp = \"lamp.png\"\nodd = \"odd.png\"\n");
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "odd ="));
       },
       "episode0/odd.png: a picture is 8 to 320 pixels wide and 8 to 200 lines tall"},
      {"background size",
       [&](const fs::path& src) {
         // The file named exists and is a good picture, so the fault is its size of 32 x 32 and
         // not a missing file.
         ReplaceIn(src / episode, "background = \"bg.png\"", "background = \"lamp.png\"");
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "background ="));
       },
       "episode0/lamp.png: this picture must be 320 x 144, not 32 x 32"},
      {"zone off the screen",
       [&](const fs::path& src) {
         // The right edge is inclusive and the last column is 319, so 320 is the smallest value
         // that is off the screen.
         ReplaceIn(src / episode, "talk = [8, 144, 79, 183]", "talk = [8, 144, 320, 183]");
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "talk ="));
       },
       "a zone rectangle [left, top, right, bottom] lies on the screen: its right 320 is past the "
       "screen's right edge (319)"},
      {"12 common texts",
       [](const fs::path& src) {
         AppendText(src / "common.txt", "=== twelfth\nno\n");
         return "common.txt:" + std::to_string(LineOf(ReadText(src / "common.txt"), "=== twelfth"));
       },
       "there are 11 common texts, this is a twelfth"},
      {"10 local flags",
       [&](const fs::path& src) {
         ReplaceIn(src / episode, "local_flags = [\"asked\"]",
                   "local_flags = [\"asked\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\", \"h\", "
                   "\"i\", \"j\"]");
         return episode + ":1";
       },
       "at most 9 local flags"},
      {"31 kept flags",
       [](const fs::path& src) {
         // The numbers run from 0 to 30, which makes 31 flags, and the comma is left out after the
         // last.
         AppendText(src / "story.toml", "flags = [" + Repeat(31, [](int i) {
                                          return "\"k" + std::to_string(i) + "\"" +
                                                 (i < 30 ? ", " : "");
                                        }) + "]\n");
         return "story.toml:" + std::to_string(LineOf(ReadText(src / "story.toml"), "flags"));
       },
       "at most 30 kept flags"},
      {"a name of two lines",
       [](const fs::path& src) {
         // The file receives the two characters \n inside the quotes, so the entry is one line of
         // TOML and the line break appears only in the decoded name.
         AppendText(src / "story.toml", "name = \"two\\nlines\"\n");
         return "story.toml:" + std::to_string(LineOf(ReadText(src / "story.toml"), "name ="));
       },
       "a story's name is printable text on one line"},
      {"a name too long",
       [](const fs::path& src) {
         AppendText(src / "story.toml", "name = \"" + std::string(65, 'n') + "\"\n");
         return "story.toml:" + std::to_string(LineOf(ReadText(src / "story.toml"), "name ="));
       },
       "a story's name takes at most 64 bytes, not 65"},
      {"glyph",
       [](const fs::path& src) {
         // The fault is expected at the line that holds the character, not at the "=== odd" line
         // that opens its text.
         AppendText(src / "episode0/texts.txt", "=== odd\nfine\nnot ~ fine\n");
         return "episode0/texts.txt:" +
                std::to_string(LineOf(ReadText(src / "episode0/texts.txt"), "not ~"));
       },
       "the font has no glyph for '~'"},
      {"unknown name",
       [&](const fs::path& src) {
         // The place is the line that uses the wrong name, since the state itself is still defined
         // correctly.
         ReplaceIn(src / episode, "state = \"anna-lamp\"", "state = \"anna-lamps\"");
         return episode + ":" + std::to_string(LineOf(ReadText(src / episode), "anna-lamps"));
       },
       "there is no state named 'anna-lamps'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    const fs::path src = scratch.CopyExample();
    const std::string place = c.change(src);
    auto compiled = CompileStory(src);
    ASSERT_FALSE(compiled);
    // The error has to begin with the place and contain the message, so the column and other words
    // between them are left open.
    EXPECT_EQ(compiled.error().rfind(place, 0), 0u) << compiled.error() << " at " << place;
    EXPECT_NE(compiled.error().find(c.message), std::string::npos) << compiled.error();
  }
}

}  // namespace
}  // namespace pp::kit
