// --language LL: the story's translation found where the story is (the built-in demo, a data
// folder's LL/, a zip's LL/, the sources' po/LL.po) and played through the story's folder.
#include "launcher/story_language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_files.h"
#include "format/file_names.h"
#include "kit/story_folder.h"
#include "kit/text_file.h"
#include "launcher/source_story.h"
#include "launcher/story_source.h"
#include "launcher/translated_folder.h"
#include "platform/memory_folder.h"
#include "support/temp_folders.h"
#include "support/zip_file.h"

namespace pp::launcher {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadWhole(platform::Folder& folder, const std::string& name) {
  platform::FolderOpen open = folder.Open(name, false);
  if (open.file == nullptr) return {};
  Bytes bytes(1 << 16);
  bytes.resize(open.file->Read(bytes).value_or(0));
  return bytes;
}

TEST(StoryLanguageTest, ALanguageAsGivenAsksForItselfThenForItsLanguageAlone) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"fr", {"fr"}},
      {"fr_FR.UTF-8", {"fr_FR", "fr"}},
      {"pt-BR", {"pt_BR", "pt"}},
      {"ca_ES@valencia", {"ca_ES", "ca"}},
      {"de:fr_CA:fr", {"de", "fr_CA", "fr"}},
      {"", {}},
  };
  for (const auto& [given, candidates] : cases) {
    EXPECT_EQ(LanguageCandidates(given), candidates) << given;
  }
}

class StoryLanguageFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit::WriteStoryFolder(kit::MinimalStory(1), folders_.data()).ok());
    plan_.options.data_dir = folders_.data().string();
    plan_.source.data_dir = folders_.data();
    plan_.machine.data_dir = folders_.data();
  }
  // The French text file, in the data folder's fr/.
  void AddFrench(const Bytes& common) {
    fs::create_directories(folders_.data() / "fr");
    std::ofstream(folders_.data() / "fr" / kCommonTextName, std::ios::binary)
        .write(reinterpret_cast<const char*>(common.data()),
               static_cast<std::streamsize>(common.size()));
  }
  std::string Pick(const std::string& language, bool playable = true) {
    plan_.options.language = language;
    std::ostringstream log;
    EXPECT_EQ(PickStoryLanguage(plan_, log), playable) << language;
    return log.str();
  }

  testing::TempFolders folders_{"story-language"};
  RunPlan plan_;
};

TEST_F(StoryLanguageFolderTest, ADataFoldersTranslationStandsInForTheStorysTexts) {
  std::vector<kit::Text> texts(kit::TextFileMaxTexts(kit::TextFileKind::kCommon), kit::Text{'f'});
  const auto written = kit::WriteTextFile(kit::TextFileKind::kCommon, texts);
  ASSERT_TRUE(written.ok()) << written.error();
  const Bytes french = *written;
  AddFrench(french);
  EXPECT_EQ(Pick("fr_FR.UTF-8"), "panelplay: playing the story's translation into fr\n");
  ASSERT_TRUE(plan_.machine.data_folder);
  const std::unique_ptr<platform::Folder> data = plan_.machine.data_folder();
  const std::unique_ptr<platform::Folder> story = OpenDataFolder(plan_.source);
  EXPECT_EQ(data->List(), story->List());
  EXPECT_EQ(ReadWhole(*data, "PRETEXT.BIN"), french);
  EXPECT_EQ(data->Size(kCommonTextName), french.size());
  EXPECT_EQ(ReadWhole(*data, "texte0.bin"), ReadWhole(*story, "texte0.bin"));
  EXPECT_FALSE(ReadWhole(*data, "texte0.bin").empty());
  // Read-only, as the story's data folder is to the game.
  EXPECT_EQ(data->Open(kCommonTextName, true).file, nullptr);
  EXPECT_EQ(data->Create("skar0"), nullptr);
  EXPECT_FALSE(data->Remove(kCommonTextName));
  EXPECT_FALSE(data->Rename(kCommonTextName, "x"));
}

TEST_F(StoryLanguageFolderTest, ADamagedTranslationIsRefusedAsADamagedStoryIs) {
  AddFrench({'f', 'r'});
  const std::string said = Pick("fr", false);
  EXPECT_EQ(said.rfind("panelplay: the story's translation into fr cannot be played: ", 0), 0u)
      << said;
  EXPECT_NE(said.find("pretext.bin"), std::string::npos) << said;
  EXPECT_FALSE(plan_.machine.data_folder);
}

TEST_F(StoryLanguageFolderTest, WithoutTheLanguagesTextsTheOriginalPlaysAndThatIsSaid) {
  // A folder of the language's name without its text files is no translation.
  fs::create_directories(folders_.data() / "de");
  for (const char* language : {"de", "es"}) {
    EXPECT_EQ(Pick(language), std::string("panelplay: the story has no translation into ") +
                                  language + "; playing the original\n");
    EXPECT_FALSE(plan_.machine.data_folder);
  }
  // Without --language nothing is said.
  EXPECT_EQ(Pick(""), "");
}

TEST(StoryLanguageSourcesTest, TheDemoTheSourcesAndAZipCarryTheirTranslations) {
  // The built-in demo.
  RunPlan demo;
  demo.machine.data_files = demo::DemoFiles();
  demo.options.language = "fr";
  std::ostringstream log;
  PickStoryLanguage(demo, log);
  EXPECT_EQ(log.str(), "panelplay: playing the story's translation into fr\n");
  ASSERT_TRUE(demo.machine.data_folder);
  const auto french = demo::DemoTranslations().at("fr");
  EXPECT_EQ(ReadWhole(*demo.machine.data_folder(), kCommonTextName), french->at(kCommonTextName));
  EXPECT_NE(french->at(kCommonTextName), demo::DemoFiles()->at(kCommonTextName));
  // As a front end without the launcher takes it: the whole story, its texts in French.
  for (const char* language : {"fr", "fr-FR", "fr_CA"}) {
    const auto files = demo::DemoFilesIn(language);
    ASSERT_NE(files, nullptr) << language;
    EXPECT_EQ(files->size(), demo::DemoFiles()->size());
    EXPECT_EQ(files->at(kCommonTextName), french->at(kCommonTextName));
    EXPECT_EQ(files->at("str0.dat"), demo::DemoFiles()->at("str0.dat"));
  }
  EXPECT_EQ(demo::DemoFilesIn("de"), nullptr);

  // Its sources, built in memory as --data SRC builds them.
  std::ostringstream build_log;
  const auto built = BuildSourceStory(fs::path(PP_SOURCE_DIR) / "demo" / "story", build_log);
  ASSERT_TRUE(built.has_value()) << build_log.str();
  ASSERT_TRUE(built->translations.contains("fr"));
  EXPECT_EQ(*built->translations.at("fr"), *french);
  // As --watch plays it when it rebuilds them.
  EXPECT_EQ(ReadWhole(*SourceStoryFolder(*built, "fr_FR"), kCommonTextName),
            french->at(kCommonTextName));
  EXPECT_EQ(ReadWhole(*SourceStoryFolder(*built, "de"), kCommonTextName),
            built->files->at(kCommonTextName));

  // A zip with the story at its top and fr/ beside it; a folder named for no language is left.
  testing::TempFolders folders{"story-language-zip"};
  ASSERT_TRUE(kit::WriteStoryFolder(kit::MinimalStory(1), folders.data()).ok());
  std::vector<testing::ZipMember> members = testing::FolderMembers(folders.data(), "");
  const std::size_t story_files = members.size();
  members.push_back({"fr/pretext.bin", {'f', 'r'}});
  members.push_back({"PT_BR/PRETEXT.BIN", {'p', 't'}});
  members.push_back({"extras/pretext.bin", {'x'}});
  const fs::path zip = folders.root / "story.zip";
  ASSERT_TRUE(testing::WriteZip(zip, members));
  StorySource source;
  std::string error;
  ASSERT_TRUE(OpenStorySource(zip, 'E', &source, &error)) << error;
  EXPECT_EQ(OpenDataFolder(source)->List().size(), story_files);
  ASSERT_EQ(source.translations.size(), 2u);
  EXPECT_EQ(source.translations.at("fr")->at(kCommonTextName), (Bytes{'f', 'r'}));
  // A zip made on DOS spells the folder and its files in capitals.
  EXPECT_EQ(source.translations.at("pt_BR")->at("PRETEXT.BIN"), (Bytes{'p', 't'}));
}

}  // namespace
}  // namespace pp::launcher
