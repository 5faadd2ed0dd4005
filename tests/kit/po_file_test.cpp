// The PO reader and writer: entries, strings over several lines, escapes, flags, the places of a
// translation's lines, and the faults that stop a read at their line.
#include "kit/po_file.h"

#include <gtest/gtest.h>

#include <string>

namespace pp::kit {
namespace {

constexpr char kCatalogue[] =
    "# a translator's comment\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\n"
    "#. {at 18 10}: 5 lines\n"
    "#: episode0/texts.txt:2\n"
    "#, fuzzy, c-format\n"
    "msgctxt \"episode0/hello\"\n"
    "msgid \"Hello\"\n"
    "msgstr \"Bonjour\"\n"
    "\n"
    "msgctxt \"episode0/two\"\n"
    "msgid \"\"\n"
    "\"one\\n\"\n"
    "\"two\"\n"
    "msgstr \"\"\n"
    "\"un \\\"tab\\\"\\t\\\\\\n\"\n"
    "\"deux \\303\\251\"\n"
    "\n"
    "#~ msgctxt \"old\"\n"
    "#~ msgid \"gone\"\n"
    "#~ msgstr \"parti\"\n"
    "msgid \"no context\"\n"
    "msgstr \"\"\n";

TEST(PoFileTest, ReadsEntriesWithTheirCommentsFlagsEscapesAndLines) {
  const auto entries = ParsePo(kCatalogue, "po/fr.po");
  ASSERT_TRUE(entries.ok()) << entries.error();
  // The header and the obsolete entry are left out.
  ASSERT_EQ(entries->size(), 3u);
  const PoEntry& hello = (*entries)[0];
  EXPECT_TRUE(hello.has_context);
  EXPECT_EQ(hello.context, "episode0/hello");
  EXPECT_EQ(hello.id, "Hello");
  EXPECT_EQ(hello.translation, "Bonjour");
  EXPECT_TRUE(hello.fuzzy);
  EXPECT_EQ(hello.extracted, std::vector<std::string>{"{at 18 10}: 5 lines"});
  EXPECT_EQ(hello.references, std::vector<std::string>{"episode0/texts.txt:2"});
  EXPECT_EQ(hello.line, 9);

  const PoEntry& two = (*entries)[1];
  EXPECT_FALSE(two.fuzzy);
  EXPECT_EQ(two.id, "one\ntwo");
  // The octal escapes \303\251 come back as the two bytes C3 A9, which are one character in UTF-8.
  EXPECT_EQ(two.translation, "un \"tab\"\t\\\ndeux \xC3\xA9");
  // Each character's line: the empty first string, then one line per quoted piece.
  EXPECT_EQ(two.LineOf(0), 18);
  EXPECT_EQ(two.LineOf(10), 18);
  EXPECT_EQ(two.LineOf(11), 19);
  EXPECT_EQ(two.LineOf(100), 19);

  const PoEntry& bare = (*entries)[2];
  EXPECT_FALSE(bare.has_context);
  EXPECT_EQ(bare.translation, "");
  // With no characters to place, an empty translation answers with the line of its msgstr.
  EXPECT_EQ(bare.LineOf(0), 25);
}

TEST(PoFileTest, AFaultStopsTheReadAtItsLine) {
  struct Case {
    const char* text;
    const char* fault;  // the start of the message, after "po/fr.po:"
  };
  const Case cases[] = {
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"x\"\n", "2: plural forms"},
      {"msgid \"a\nmsgstr \"b\"\n", "1: a string is written in double quotes"},
      {"msgid \"a\"\nmsgstr \"b\\q\"\n", "2: unknown escape '\\q'"},
      {"msgid \"a\"\nmsgstr \"b\\\"\n", "2: the string ends inside an escape"},
      {"msgid \"a\"\nmsgstr \"b\"\"c\"\n", "2: a '\"' inside a string"},
      {"msgid \"a\"\nmsgstr \"\\777\"\n", "2: an octal escape is at most"},
      {"msgstr \"b\"\n", "1: msgstr before its msgid"},
      {"msgid \"a\"\n\nmsgstr \"b\"\n", "1: the entry has no msgstr"},
      {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "4: this msgctxt and msgid"},
      {"\"loose\"\n", "1: a string with no keyword"},
      {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", "3: a second msgstr"},
      {"msgid \"a\"\nmsgctxt \"c\"\nmsgstr \"b\"\n", "2: msgctxt comes first"},
      {"msgid \"a\"\nmsgtxt \"b\"\n", "2: unknown keyword 'msgtxt'"},
      {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
       "1: the file's charset is iso-8859-1"},
  };
  for (const Case& c : cases) {
    const auto entries = ParsePo(c.text, "po/fr.po");
    ASSERT_FALSE(entries.ok()) << c.text;
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test that pins file, line and the first words while leaving the rest of the message free.
    EXPECT_EQ(entries.error().rfind(std::string("po/fr.po:") + c.fault, 0), 0u) << c.text << "\n"
                                                                                << entries.error();
  }
  // The same original in two contexts is two entries.
  EXPECT_TRUE(
      ParsePo("msgctxt \"x\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgid \"a\"\nmsgstr \"\"\n", "f").ok());
}

TEST(PoFileTest, WhatIsWrittenReadsBackTheSame) {
  PoEntry entry;
  entry.extracted = {"{at 18 10}: 5 lines of 29 characters"};
  entry.references = {"common.txt:3"};
  entry.fuzzy = true;
  entry.has_context = true;
  entry.context = "common/opening-0";
  // A backslash directly before a newline would come back wrong if the two were escaped in the
  // wrong order, and \x01 has no printable form of its own.
  entry.id = "{at 18 10}Line one \"quoted\"\\\nLine two\ttab\x01";
  entry.translation = "Ligne\n";
  const std::string written = WritePoEntry(entry);
  // A text of several lines is written a line a string, after an empty first one.
  EXPECT_NE(written.find("msgid \"\"\n\"{at 18 10}Line one \\\"quoted\\\"\\\\\\n\"\n"),
            std::string::npos)
      << written;
  // The only newline is the last character, so the text is still one line and gets no empty first
  // string.
  EXPECT_NE(written.find("msgstr \"Ligne\\n\"\n"), std::string::npos) << written;
  const auto read = ParsePo(written, "f");
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].id, entry.id);
  EXPECT_EQ((*read)[0].translation, entry.translation);
  EXPECT_EQ((*read)[0].context, entry.context);
  EXPECT_EQ((*read)[0].extracted, entry.extracted);
  EXPECT_EQ((*read)[0].references, entry.references);
  EXPECT_TRUE((*read)[0].fuzzy);
}

TEST(PoFileTest, AFileLargerThanAStoryNeedsIsRefused) {
  // One long comment would otherwise be harmless input, so the size alone, one byte over the
  // limit, has to cause the refusal.
  const std::string big(kMaxPoBytes + 1, '#');
  const auto read = ParsePo(big, "po/fr.po");
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find("larger than"), std::string::npos);
}

}  // namespace
}  // namespace pp::kit
