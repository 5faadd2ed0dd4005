/*
 * Exercises message lookup, argument filling, plural choice, language codes and text padding
 * against the catalogues built beside the tests. The chosen language is state shared by the whole
 * process: ChooseLanguage sets it, and Tr, TrPlural and CurrentLanguage answer from it. Cases that
 * depend on the language therefore set up the environment first, choose second and look up last.
 * Environment's destructor then restores the variables and chooses again, so that one case does
 * not leak into the next.
 */
#include "words/translate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "words/text_width.h"

namespace pp {
namespace {

// The arguments are {1} = 3 and {2} = Tuesday. A doubled opening brace gives one literal brace,
// and the rest is copied, so {{1}} comes out as {1}} with both closing braces. A number with no
// argument, 0 included, stays in the text as written.
TEST(Translate, FillsNumberedArgumentsInAnyOrder) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"Saved in slot {1}", "Saved in slot 3"},
      {"{2} before {1}", "Tuesday before 3"},
      {"{1}{1}", "33"},
      {"{{1}} is literal", "{1}} is literal"},
      {"{3} has no argument", "{3} has no argument"},
      {"{x} and { and {", "{x} and { and {"},
      {"{0} is not an argument", "{0} is not an argument"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillArguments(c.text, {"3", "Tuesday"}), c.want) << c.text;
  }
}

// The count fills {n}, while {1} still comes from the argument list: 12 and saves fill the plural
// form.
TEST(Translate, PluralPicksTheFormByCount) {
  EXPECT_EQ(TrPlural("{n} answer", "{n} answers", 1), "1 answer");
  EXPECT_EQ(TrPlural("{n} answer", "{n} answers", 0), "0 answers");
  EXPECT_EQ(TrPlural("{n} file in {1}", "{n} files in {1}", 12, {"saves"}), "12 files in saves");
}

// The environment a case sets, put back afterwards, with the language chosen from it.
class Environment {
 public:
  // All four variables are cleared before the case's own are set; otherwise one left over from the
  // caller's shell could decide the language.
  explicit Environment(const std::map<std::string, std::string>& values) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty string, so the
      // destructor knows whether to set or unset it.
      saved_[name] = old == nullptr ? std::nullopt : std::optional<std::string>(old);
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // This has to follow the loop above, since an empty code makes the choice depend on the
    // environment, which must be the restored one by then.
    ChooseLanguage("");
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// The catalogues built beside the tests: the code given, else the environment as gettext reads it.
TEST(Translate, ChoosesTheLanguageAsGettextDoes) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* code;
    const char* language;
    const char* keys_of_the_game;
  };
  // A code given outright beats LANG, and de_CH falls back to de. With no code, LC_ALL and
  // LC_MESSAGES each beat LANG, and LANGUAGE is a list whose unknown xx is passed over for de.
  // Italian has no catalogue, so it ends in English.
  const Case cases[] = {
      {{}, "fr", "fr", "Touches du jeu :"},
      {{{"LANG", "es_ES.UTF-8"}}, "de_CH", "de", "Tasten des Spiels:"},
      {{{"LANG", "es_ES.UTF-8"}}, "", "es", "Teclas del juego:"},
      {{{"LANG", "es_ES.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, "", "fr", "Touches du jeu :"},
      {{{"LANG", "es_ES"}, {"LC_MESSAGES", "de_DE"}}, "", "de", "Tasten des Spiels:"},
      {{{"LANG", "es_ES.UTF-8"}, {"LANGUAGE", "xx:de"}}, "", "de", "Tasten des Spiels:"},
      // Under the C locale gettext ignores LANGUAGE: English.
      {{{"LANG", "C"}, {"LANGUAGE", "fr"}}, "", "en", "Keys of the game:"},
      {{}, "", "en", "Keys of the game:"},
      {{{"LANG", "it_IT.UTF-8"}}, "", "en", "Keys of the game:"},
  };
  for (const Case& c : cases) {
    // Built before the choice and destroyed at the end of each pass, so the next case saves the
    // real environment and not this one's.
    const Environment environment(c.environment);
    ChooseLanguage(c.code);
    EXPECT_EQ(CurrentLanguage(), c.language) << c.code;
    EXPECT_EQ(Tr("Keys of the game:"), c.keys_of_the_game) << c.code;
    // A message no catalogue has is itself, arguments filled.
    EXPECT_EQ(Tr("no such message {1}", {"x"}), "no such message x");
  }
}

TEST(Translate, TranslatesArgumentsIntoTheirPlaces) {
  const Environment environment({});
  ChooseLanguage("fr");
  EXPECT_EQ(Tr("the display adapter: {1}", {"E (EGA)"}), "l'adaptateur graphique : E (EGA)");
  ChooseLanguage("de");
  // Arguments go in as given: the caller passes a German noun phrase for {1}, and it appears
  // unchanged.
  EXPECT_EQ(Tr("cannot write {1} {2}: its folder {3} does not exist", {"die Aufnahme", "a", "b"}),
            "die Aufnahme a lässt sich nicht schreiben: sein Ordner b existiert nicht");
}

// Each language's own plural rule: French takes the singular for 0, German and English do not.
TEST(Translate, PluralFollowsTheLanguagesRule) {
  const Environment environment({});
  struct Case {
    const char* language;
    unsigned long count;
    const char* want;
  };
  const Case cases[] = {{"fr", 0, "0 octet"}, {"fr", 1, "1 octet"}, {"fr", 2, "2 octets"},
                        {"de", 0, "0 Bytes"}, {"de", 1, "1 Byte"},  {"de", 12, "12 Bytes"},
                        {"en", 0, "0 bytes"}, {"en", 1, "1 byte"},  {"es", 3, "3 bytes"}};
  for (const Case& c : cases) {
    ChooseLanguage(c.language);
    EXPECT_EQ(TrPlural("{n} byte", "{n} bytes", c.count), c.want) << c.language << c.count;
  }
}

TEST(Translate, KnowsTheShippedLanguages) {
  // English is not read from LINGUAS, so it is put in front by hand. The comparison is ordered:
  // ShippedLanguages must follow the order of the file's lines.
  std::vector<std::string> want = {"en"};
  std::ifstream linguas(std::string(PP_SOURCE_DIR) + "/po/LINGUAS");
  for (std::string line; std::getline(linguas, line);) {
    if (!line.empty()) want.push_back(line);
  }
  const std::vector<std::string> have(ShippedLanguages().begin(), ShippedLanguages().end());
  EXPECT_EQ(have, want);
  struct Case {
    const char* code;
    bool shipped;
  };
  // Case and length count: FR, fr_ca and fr_FRA are refused although fr is shipped, while an
  // encoding suffix is accepted.
  const Case cases[] = {{"fr", true},      {"de_CH", true},  {"en", true},   {"es_ES", true},
                        {"", false},       {"xx", false},    {"FR", false},  {"fr_ca", false},
                        {"fr_FRA", false}, {"../fr", false}, {"fr_", false}, {"fr.UTF-8", true},
                        {"de:fr", true},   {"fr_F!", false}};
  for (const Case& c : cases) EXPECT_EQ(IsShippedLanguage(c.code), c.shipped) << c.code;
  // A code a story may be translated into, shipped or not.
  for (const char* code :
       {"pt_BR", "xx", "fil", "fr", "fr-CA", "fr_FR.UTF-8", "ca_ES@valencia", "pt:de"}) {
    EXPECT_TRUE(IsLanguageCode(code)) << code;
  }
  // Only the form is judged here: fil passes with three letters and abcd fails with four. An empty
  // entry at either end of a colon list spoils the whole list.
  for (const char* code :
       {"", "f", "../fr", "FR", "fr_FRA", "fr_ca", "abcd", "fr:", ":fr", "fr;x"}) {
    EXPECT_FALSE(IsLanguageCode(code)) << code;
  }
  // One shipped entry is enough for a list: de carries the first, and neither entry carries the
  // second.
  EXPECT_TRUE(IsShippedLanguage("pt_BR:de"));
  EXPECT_FALSE(IsShippedLanguage("pt_BR:it"));
  EXPECT_EQ(ShippedLanguageList(), "en, fr, de, es");
}

TEST(TextWidth, CountsCharactersNotBytes) {
  // In UTF-8 É takes two bytes, so these 13 characters are 14 bytes.
  EXPECT_EQ(TextWidth("Échap, puis Y"), 13u);
  EXPECT_EQ(TextWidth(""), 0u);
  EXPECT_EQ(PadToWidth("né", 4), "né  ");
  // Text already wider than the column is returned whole, never cut: six characters stay six for a
  // width of 3.
  EXPECT_EQ(PadToWidth("Entrée", 3), "Entrée");
}

}  // namespace
}  // namespace pp
