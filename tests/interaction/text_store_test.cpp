// Loading the common and episode texts into TextStore and indexing them.
#include <gtest/gtest.h>

#include "interaction/text.h"
#include "interaction_fixture.h"
#include "kit/text_file.h"

namespace pp::text_input_testing {
namespace {

// A text file past the kit's limits, which its writer refuses: five header bytes the loaders
// throw away, then the payload.
Bytes RawTextFile(const Bytes& payload) {
  Bytes file{0xB1, 0xB2, 0xB3, 0xB4, 0xB5};
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

// Texts of the given lengths (end marker included), each filled with its own letter (26 in turn).
std::vector<kit::Text> TextList(const std::vector<int>& lengths, char first_letter) {
  std::vector<kit::Text> texts;
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    texts.emplace_back(lengths[k] - 1, static_cast<std::uint8_t>(first_letter + k % 26));
  }
  return texts;
}

Bytes Texts(const std::vector<int>& lengths, char first_letter) {
  Bytes out;
  for (const kit::Text& text : TextList(lengths, first_letter)) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(127);
  }
  return out;
}

Bytes TextFile(kit::TextFileKind kind, const std::vector<int>& lengths, char first_letter) {
  return kit::WriteTextFile(kind, TextList(lengths, first_letter)).value();
}

class TextStoreTest : public InteractionTest {
 protected:
  TextStoreTest() {
    for (std::size_t k = 0; k < p_.text.TextIndex.size(); ++k) {
      p_.text.TextIndex[k] = static_cast<std::uint16_t>(0x5000 + k);
    }
    p_.text.StartupPhase = 1;
  }
};

TEST_F(TextStoreTest, CommonTextsThenAnEpisodeBehindThem) {
  // 1200 bytes of common texts: ten of 100 bytes and one of 200.
  std::vector<int> common(10, 100);
  common.push_back(200);
  const Bytes pretext = Texts(common, 'A');
  folders_.Write("pretext.bin", TextFile(kit::TextFileKind::kCommon, common, 'A'));
  const Bytes episode = Texts({7, 3, 12}, 'a');
  folders_.Write("texte3.bin", TextFile(kit::TextFileKind::kEpisode, {7, 3, 12}, 'a'));

  LoadCommonTexts(p_);
  EXPECT_EQ(p_.text.EpisodeTextStart, 1201);
  EXPECT_TRUE(std::equal(pretext.begin(), pretext.end(), store_.begin()));
  EXPECT_EQ(p_.text.TextIndex[0], 0);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(p_.text.TextIndex[k], 100 * k) << k;

  p_.story.EpisodeNumber = 3;
  LoadEpisodeTexts(p_);
  EXPECT_EQ(store_[1200], kUntouched);  // the byte between the two parts belongs to no text
  EXPECT_TRUE(std::equal(episode.begin(), episode.end(), store_.begin() + 1201));
  EXPECT_EQ(p_.text.TextIndex[11], 1201);
  EXPECT_EQ(p_.text.TextIndex[12], 1208);
  EXPECT_EQ(p_.text.TextIndex[13], 1211);
  EXPECT_EQ(p_.text.TextIndex[14], 1223);  // behind the third text
  for (std::size_t k = 15; k < p_.text.TextIndex.size(); ++k) {
    EXPECT_EQ(p_.text.TextIndex[k], 0x5000 + k) << k;
  }

  ShowText(p_, 13);
  ShowText(p_, 11);  // outside the slot dialogue: nothing
  ShowText(p_, 15);  // behind the last text: nothing
  ShowText(p_, 2);
  EXPECT_EQ(Drawn(), "bbB" + std::string(98, 'B'));
}

TEST_F(TextStoreTest, FullFilesStopAtTheirLimitsAndAtTheEndOfTheBlock) {
  // Longer than 2000 and 6000 bytes: the rest of each is never read.
  Bytes pretext(2100, 'p');
  pretext[1999] = 127;
  folders_.Write("pretext.bin", RawTextFile(pretext));
  Bytes episode(6100, 'e');
  folders_.Write("texte0.bin", RawTextFile(episode));

  LoadCommonTexts(p_);
  EXPECT_EQ(p_.text.EpisodeTextStart, 2001);
  EXPECT_EQ(p_.text.TextIndex[1], 2000);
  EXPECT_EQ(store_[2000], kUntouched);
  LoadEpisodeTexts(p_);
  // 2001 + 6000 would end one byte past the 8000-byte block.
  EXPECT_EQ(store_[7999], 'e');
  EXPECT_EQ(p_.text.LoadedTextEnd, 8000);
  EXPECT_EQ(p_.text.TextIndex[12], 0x5000 + 12);
}

TEST_F(TextStoreTest, AnEpisodeWithMoreThan111TextsIsIndexedUpToTheLastEntry) {
  folders_.Write("pretext.bin", TextFile(kit::TextFileKind::kCommon, std::vector<int>(11, 4), 'A'));
  folders_.Write("texte0.bin", RawTextFile(Texts(std::vector<int>(130, 2), 'a')));
  LoadCommonTexts(p_);
  LoadEpisodeTexts(p_);
  const std::uint16_t start = p_.text.EpisodeTextStart;
  EXPECT_EQ(start, 45);  // the field just behind TextIndex was not overwritten
  EXPECT_EQ(p_.text.TextIndex[11], start);
  EXPECT_EQ(p_.text.TextIndex[122], start + 2 * 111);
}

}  // namespace
}  // namespace pp::text_input_testing
