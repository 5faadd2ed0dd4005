/*
 * Builds the gettext template that translators fill in: a header, then one entry for each text of
 * the story. ChoiceRows runs first, laying out the choices shown with each state's text, so that
 * TextsTemplate can add the row a text must stay above to the room TextRoom reports. The entry's
 * id is the text's markup, so its line breaks are those on the screen.
 */
#include "kit/texts_template.h"

#include <algorithm>
#include <map>
#include <utility>

#include "kit/po_file.h"
#include "kit/story_texts.h"
#include "kit/text_layout.h"
#include "kit/text_markup.h"
#include "kit/text_room.h"

namespace pp::kit {
namespace {

// For each episode text that a state shows with choices, the first row its choices are drawn
// on, by (episode, text index): the text must end above it.
std::map<std::pair<int, std::size_t>, int> ChoiceRows(const CompiledStory& story) {
  std::map<std::pair<int, std::size_t>, int> rows;
  for (std::size_t e = 0; e < story.story.episodes.size(); ++e) {
    const EpisodeFiles& files = story.story.episodes[e];
    const auto text = [&](int t) -> const Text* {
      // Text numbers count from 1 and the vector from 0; 0 or a number past the end gives null,
      // and the callers skip it.
      return t >= 1 && t <= static_cast<int>(files.texts.size()) ? &files.texts[t - 1] : nullptr;
    };
    for (const StateRecord& state : files.world.states) {
      if (text(state.metText) == nullptr) continue;
      for (const std::uint8_t choice : state.choiceTexts) {
        // A 0 ends the list of choices, so entries behind it are ignored.
        if (choice == 0) break;
        const Text* bytes = text(choice);
        if (bytes == nullptr) continue;
        for (const TextCell& cell : LayOutText(*bytes).drawn) {
          // Several choices, or several states, may share one text, so the smallest row is kept:
          // choices on rows 22 and 21 leave 21. A choice that draws no cell adds nothing.
          auto [at, fresh] = rows.try_emplace(
              {static_cast<int>(e), static_cast<std::size_t>(state.metText - 1)}, cell.row);
          if (!fresh) at->second = std::min(at->second, cell.row);
        }
      }
    }
  }
  return rows;
}

}  // namespace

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
  // The header entry holds the catalogue's own fields; the capitalised placeholders are for the
  // translator to replace.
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
  const auto choice_rows = ChoiceRows(story);
  for (const StoryText& text : StoryTexts(story)) {
    PoEntry entry;
    entry.extracted = TextRoom(*text.bytes);
    // Both maps of the story must agree on the key: the episode's index from 0 and the text's
    // index from 0, as ChoiceRows stores them.
    if (const auto row = choice_rows.find({text.episode, text.index}); row != choice_rows.end()) {
      entry.extracted.push_back("choices are drawn over it from row " +
                                std::to_string(row->second) + ": it ends above them");
    }
    entry.references = {text.name->place};
    // Gettext tells entries with the same id apart by their context, so texts with equal wording
    // can be translated separately.
    entry.has_context = true;
    entry.context = text.context;
    entry.id = TextMarkup(*text.bytes);
    out += WritePoEntry(entry);
  }
  return out;
}

}  // namespace pp::kit
