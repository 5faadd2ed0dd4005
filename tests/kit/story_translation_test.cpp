// A story's texts exported for translating, and its translations (po/LL.po) read, checked in
// their own language and built beside its data.
#include "kit/story_translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "kit/file_io.h"
#include "kit/file_names.h"
#include "kit/po_file.h"
#include "kit/story_compiler.h"
#include "kit/text_markup.h"
#include "kit/text_room.h"
#include "kit/texts_template.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

namespace fs = std::filesystem;
using testing::ExampleSource;
using testing::ReadText;
using testing::RunKit;
using testing::ScratchFolder;
using testing::WriteText;

// A PO entry for one text of the example.
std::string Entry(const std::string& context, const std::string& id, const std::string& translation,
                  bool fuzzy = false) {
  // The strings go between the quotes unchanged, so callers write PO escapes themselves, such as
  // \\n for a line break. An entry takes four lines with its closing blank one, or five when
  // fuzzy; the line numbers expected below are counted from this.
  return std::string(fuzzy ? "#, fuzzy\n" : "") + "msgctxt \"" + context + "\"\nmsgid \"" + id +
         "\"\nmsgstr \"" + translation + "\"\n\n";
}

constexpr char kHeader[] = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
// Anna's first words in the example, as its template gives them.
constexpr char kHello[] = "{at 19 11}Anna: Good evening,\\ntraveller.";

// Used to print all findings when an expectation fails.
std::vector<std::string> Lines(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings) lines.push_back(f.Line());
  return lines;
}

// The finding whose line holds `part`, or nullptr.
const Finding* FindingWith(const std::vector<Finding>& findings, const std::string& part) {
  // Gives the first match only. The pointer refers into the vector passed in, so callers keep that
  // vector alive while they use it.
  const auto it = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
    return f.Line().find(part) != std::string::npos;
  });
  return it == findings.end() ? nullptr : &*it;
}

// The expected numbers follow from the place. At {at 18 10} the text may use columns 10 to 38,
// which is 29 characters, and rows 18 to 22, which is 5 lines, because the next place begins on
// row 23. At {at 21 10} nothing lies below, so rows 21 to 23 give 3 lines. Outside the window, {at
// 2 5} has rows 2 to 24 and columns 5 to 39: 23 lines of 35.
TEST(TextRoomTest, EachPlaceHasTheRoomToTheWindowsEdgeOrTheNextPlaceBelow) {
  struct Case {
    const char* markup;
    std::vector<std::string> room;
  };
  const Case cases[] = {
      {"{at 18 10}One\ntwo\n{at 23 10}{colour 7}Hint",
       {"{at 18 10}: 5 lines of 29 characters (the original: 2)",
        "{at 23 10}: 1 line of 29 characters (the original: 1)"}},
      // Outside the cleared cells a text has the screen to row 24 and column 39.
      {"{at 2 5}Caption", {"{at 2 5}: 23 lines of 35 characters (the original: 1)"}},
      {"{at 21 10}{colour 14}> Choice", {"{at 21 10}: 3 lines of 29 characters (the original: 1)"}},
      {"Goes on", {"drawn where the text before it ended; lines of up to 40 characters"}},
  };
  for (const Case& c : cases) {
    // The "=== t" line heads a text in the source format; the markup after it becomes the one text
    // that is measured.
    auto parsed = ParseTextSource(std::string("=== t\n") + c.markup, "t.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(TextRoom((*parsed)[0].bytes), c.room) << c.markup;
  }
}

// Exports the example's template with the tool, then checks it in three ways: by count against the
// compiled story, by the exact entry for one text, and by msgfmt where that is installed.
TEST(TextsTemplateTest, HoldsEveryTextWithItsNameSourceLineAndRoom) {
  ScratchFolder scratch;
  const fs::path pot = scratch.root() / "example.pot";
  const auto run = RunKit("texts export '" + ExampleSource().string() + "' '" + pot.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadText(pot);
  auto compiled = CompileStory(ExampleSource());
  ASSERT_TRUE(compiled.ok()) << compiled.error();
  // The common texts and those of each episode are added up, and the template must hold exactly
  // one entry for each.
  std::size_t texts = compiled->story.common_texts.size();
  for (const auto& e : compiled->story.episodes) texts += e.texts.size();
  auto entries = ParsePo(text, "example.pot");
  ASSERT_TRUE(entries.ok()) << entries.error();
  EXPECT_EQ(entries->size(), texts);
  // Anna's greeting is shown with choices, which are drawn over it from row 22.
  EXPECT_NE(text.find("#. {at 19 11}: 5 lines of 28 characters (the original: 2)\n"
                      "#. choices are drawn over it from row 22: it ends above them\n"
                      "#: episode0/texts.txt:2\n"
                      "msgctxt \"episode0/hello\"\n"
                      "msgid \"\"\n"
                      "\"{at 19 11}Anna: Good evening,\\n\"\n"
                      "\"traveller.\"\n"
                      "msgstr \"\"\n"),
            std::string::npos)
      << text;
  // A template is written over an older one, never over another file, nor into a folder.
  EXPECT_EQ(RunKit("texts export '" + ExampleSource().string() + "' '" + pot.string() + "'").status,
            0);
  // A file that is no template and a folder are both refused as targets. The file's content is
  // read again afterwards, since an error status alone would not show that it was left as it was.
  const fs::path other = scratch.root() / "story.toml";
  WriteText(other, "title = \"mine\"\n");
  for (const fs::path& target : {other, scratch.root()}) {
    const auto refused =
        RunKit("texts export '" + ExampleSource().string() + "' '" + target.string() + "'");
    EXPECT_EQ(refused.status, 1) << refused.output;
  }
  // The msgfmt check stands last because GTEST_SKIP leaves the test at that point; everything
  // above has run by then, whether or not the program is found.
  EXPECT_EQ(ReadText(other), "title = \"mine\"\n");
  // GNU gettext takes it as it is.
  if (std::system("command -v msgfmt >/dev/null 2>&1") != 0) GTEST_SKIP() << "no msgfmt";
  const std::string check = "msgfmt -c -o /dev/null '" + pot.string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

// Each test gets its own copy of the example with a po folder. Translate writes a PO file there,
// compiles the story and returns what TranslateStory makes of it.
class StoryTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = scratch_.CopyExample();
    fs::create_directories(source_ / "po");
  }
  // A second call with the same name overwrites the file, which lets a test try many entries in a
  // loop. A file under another name stays and would be read too.
  std::vector<Translation> Translate(const std::string& po, const std::string& name = "fr.po") {
    WriteText(source_ / "po" / name, po);
    auto compiled = CompileStory(source_);
    EXPECT_TRUE(compiled.ok()) << compiled.error();
    // Kept in the fixture so that a test can compare a translation with the story it was made
    // from; each call replaces it.
    original_ = std::move(compiled.value());
    return TranslateStory(source_, original_);
  }
  // Text `name` of episode 0 as the translation has it.
  static const Text& EpisodeText(const Translation& t, const CompiledStory& original,
                                 const std::string& name) {
    // The names and the texts of an episode run in parallel, so the position of a name is the
    // index of its text. The name has to be one of episode 0's. The reference returned points into
    // the translation passed in.
    const auto& names = original.names.episodes[0].texts;
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const NamedText& n) { return n.name == name; });
    return t.story.episodes[0].texts[static_cast<std::size_t>(it - names.begin())];
  }

  ScratchFolder scratch_;
  fs::path source_;
  CompiledStory original_;
};

// Three cases in one PO file: "hello" is translated properly, "bye" has a msgid that is not its
// present text, and the others have no entry. Only "hello" may change, and the rest give warnings,
// not errors.
TEST_F(StoryTranslationTest, ATranslatedTextReplacesTheOriginalAndTheRestFallBackWithAWarning) {
  const auto translations =
      Translate(std::string(kHeader) +
                Entry("episode0/hello", kHello, "{at 19 11}Anna : Bonsoir,\\nvoyageur.") +
                Entry("episode0/bye", "x", "y"));
  ASSERT_EQ(translations.size(), 1u);
  const Translation& fr = translations[0];
  EXPECT_EQ(fr.language, "fr");
  // Turned back into markup, the PO escape \\n has become a real line break.
  EXPECT_EQ(TextMarkup(EpisodeText(fr, original_, "hello")),
            "{at 19 11}Anna : Bonsoir,\nvoyageur.");
  // Untranslated, stale: the original, each said, at the PO file or the entry's line.
  const Finding* missing = FindingWith(fr.findings, "text episode0/ask-lamp has no translation");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->error);
  // A text without an entry has no line to point at, so the finding names only the file.
  EXPECT_EQ(missing->Line().rfind("po/fr.po: warning: fr: ", 0), 0u) << missing->Line();
  EXPECT_NE(missing->Line().find("[untranslated-text]"), std::string::npos);
  const Finding* stale = FindingWith(fr.findings, "text episode0/bye has changed");
  ASSERT_NE(stale, nullptr) << ::testing::PrintToString(Lines(fr.findings));
  EXPECT_EQ(stale->place, "po/fr.po:8");
  const auto& names = original_.names.episodes[0].texts;
  // This covers "bye" too: its outdated translation "y" must not be used.
  for (std::size_t t = 0; t < names.size(); ++t) {
    if (names[t].name == "hello") continue;
    EXPECT_EQ(fr.story.episodes[0].texts[t], original_.story.episodes[0].texts[t]) << names[t].name;
  }
  EXPECT_TRUE(std::none_of(fr.findings.begin(), fr.findings.end(), [](const Finding& f) {
    return f.error;
  })) << ::testing::PrintToString(Lines(fr.findings));
}

TEST_F(StoryTranslationTest, EachFaultNamesTheLanguageTheTextAndThePoLine) {
  struct Case {
    std::string entries;
    std::string line;  // the start of the finding's line
    bool error;
  };
  const std::vector<Case> cases = {
      // Too long for its window: drawn past column 39.
      {Entry("episode0/hello", kHello, "{at 19 11}Anna : Bonsoir, voyageur venu de loin."),
       "po/fr.po:6:1: error: fr: text episode0/hello runs past column 39", true},
      // The second line of a translation is the PO line of its string.
      {"msgctxt \"episode0/hello\"\nmsgid \"\"\n\"{at 19 11}Anna: Good evening,\\n\"\n"
       "\"traveller.\"\nmsgstr \"\"\n\"{at 19 11}Anna : Bonsoir,\\n\"\n\"voilà.\"\n\n",
       "po/fr.po:10:1: error: fr: text episode0/hello: the font has no glyph for 'à'", true},
      {Entry("episode0/hello", kHello, "{at 19 11}{colour 99}Anna"),
       "po/fr.po:6:1: error: fr: text episode0/hello: {colour 99}: colours are 0 to 15", true},
      {Entry("episode0/hello", kHello, "{at 19 11}Anna : Bonsoir.", true),
       "po/fr.po:5:1: warning: fr: the translation of text episode0/hello is marked fuzzy", false},
      {Entry("episode0/helo", "x", "y"),
       "po/fr.po:4:1: warning: fr: msgctxt \"episode0/helo\" names no text of the story (did "
       "you mean 'episode0/hello'?)",
       false},
      {"msgid \"a\"\nmsgstr \"b\n", "po/fr.po:5:1: error: a string is written in double quotes",
       true},
  };
  for (const Case& c : cases) {
    const auto translations = Translate(std::string(kHeader) + c.entries);
    ASSERT_EQ(translations.size(), 1u);
    // Other findings, such as those for the untranslated texts, may stand beside this one, so the
    // list is searched and not compared whole.
    const Finding* f = FindingWith(translations[0].findings, c.line);
    ASSERT_NE(f, nullptr) << c.line << "\n"
                          << ::testing::PrintToString(Lines(translations[0].findings));
    EXPECT_EQ(f->error, c.error) << c.line;
  }
  // A file named for no language.
  fs::remove(source_ / "po" / "fr.po");
  // With fr.po gone this is the only file in the folder. A single finding is expected: a file
  // whose name gives no language is not also checked for missing translations.
  const auto misnamed = Translate(kHeader, "French.po");
  ASSERT_EQ(misnamed.size(), 1u);
  ASSERT_EQ(misnamed[0].findings.size(), 1u);
  EXPECT_EQ(misnamed[0].findings[0].Line().rfind("po/French.po: error: a translation is named", 0),
            0u);
}

TEST_F(StoryTranslationTest, TheTextsOfAllLanguagesPassTheEnginesLimitsOrAreRefused) {
  // One text as large as an episode's whole text file.
  std::string huge = "{at 19 11}";
  // Plain ASCII letters, so the size is what this text is about; it comes to 6010 characters with
  // the place in front.
  for (int i = 0; i < 6000; ++i) huge += "x";
  const auto translations = Translate(std::string(kHeader) + Entry("episode0/hello", kHello, huge));
  ASSERT_EQ(translations.size(), 1u);
  const Finding* f =
      FindingWith(translations[0].findings, "fr: the translated texts of episode 0 pass the");
  ASSERT_NE(f, nullptr) << ::testing::PrintToString(Lines(translations[0].findings));
  EXPECT_TRUE(f->error);
  EXPECT_EQ(f->place, "po/fr.po:4");
}

// Follows one translation through the tool: built, refused under --strict for its warnings, then
// made too long and refused by both check and build.
TEST_F(StoryTranslationTest, BuildWritesTheTextFilesOfEachLanguageAndCheckRefusesAFault) {
  WriteText(source_ / "po" / "fr.po",
            std::string(kHeader) +
                Entry("episode0/hello", kHello, "{at 19 11}Anna : Bonsoir,\\nvoyageur."));
  const fs::path out = scratch_.root() / "data";
  const auto built = RunKit("build '" + source_.string() + "' '" + out.string() + "'");
  ASSERT_EQ(built.status, 0) << built.output;
  EXPECT_NE(built.output.find("[untranslated-text]"), std::string::npos);
  std::vector<std::string> names;
  // Only the text files may appear in a language's folder; the rest of the story's data is not
  // repeated there.
  for (const auto& entry : fs::directory_iterator(out / "fr")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pretext.bin", "texte0.bin"}));
  // No common text is translated, so the French pretext.bin must equal the original byte for byte,
  // while texte0.bin has to differ because of the greeting.
  EXPECT_EQ(ReadText(out / "fr" / "pretext.bin"), ReadText(out / "pretext.bin"));
  EXPECT_NE(ReadText(out / "fr" / "texte0.bin"), ReadText(out / "texte0.bin"));
  EXPECT_NE(ReadText(out / "fr" / "texte0.bin").find("voyageur"), std::string::npos);
  // --strict holds a translation's warnings to account as the story's.
  const auto strict = RunKit("build --strict '" + source_.string() + "' '" +
                             (scratch_.root() / "s").string() + "'");
  EXPECT_EQ(strict.status, 1) << strict.output;

  testing::ReplaceIn(source_ / "po" / "fr.po", "voyageur.", "voyageur venu de tres tres loin.");
  const auto checked = RunKit("check '" + source_.string() + "'");
  EXPECT_EQ(checked.status, 1) << checked.output;
  EXPECT_NE(checked.output.find("po/fr.po:6:1: error: fr: text episode0/hello runs past"),
            std::string::npos)
      << checked.output;
  // Built into the same folder as before: the run must fail, and the French text file from the
  // first build must still be there to read.
  const auto refused = RunKit("build '" + source_.string() + "' '" + out.string() + "'");
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_NE(ReadText(out / "fr" / "texte0.bin").find("voyageur"), std::string::npos);
}

}  // namespace
}  // namespace pp::kit
