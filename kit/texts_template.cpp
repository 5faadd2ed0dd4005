#include "kit/texts_template.h"

#include "kit/po_file.h"
#include "kit/story_texts.h"
#include "kit/text_markup.h"
#include "kit/text_room.h"

namespace pp::kit {

std::string TextsTemplate(const CompiledStory& story, std::string_view project) {
  std::string out =
      kTemplateStart + std::string(project) +
      ", for translating.\n"
      "# Keep each text's markup: {at ROW COLUMN} is where the lines after it are drawn, {colour "
      "N}\n"
      "# their colour, {nl} a line break at the end and {code N} a character by its code. Each\n"
      "# line of a translation is a line on the screen; the comment above each text gives the "
      "room\n"
      "# it has from each {at ...}. panelplay-kit check names every line that does not fit.\n"
      "#\n"
      "#, fuzzy\n";
  out += PoString("msgid", "");
  out += PoString("msgstr", "Project-Id-Version: " + std::string(project) +
                                "\n"
                                "Report-Msgid-Bugs-To: \n"
                                "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
                                "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
                                "Language-Team: LANGUAGE <LL@li.org>\n"
                                "Language: \n"
                                "MIME-Version: 1.0\n"
                                "Content-Type: text/plain; charset=UTF-8\n"
                                "Content-Transfer-Encoding: 8bit\n");
  out += "\n";
  for (const StoryText& text : StoryTexts(story)) {
    PoEntry entry;
    entry.extracted = TextRoom(*text.bytes);
    entry.references = {text.name->place};
    entry.has_context = true;
    entry.context = text.context;
    entry.id = TextMarkup(*text.bytes);
    out += WritePoEntry(entry);
  }
  return out;
}

}  // namespace pp::kit
