/*
 * Applies each PO file in the translation folder to a copy of the compiled story and collects what
 * is wrong with the result. TranslateStory finds and parses the files, and a Translator per file
 * replaces texts, checks their sizes and runs the story checker. A text without a usable
 * translation keeps its original bytes, because the copy starts out as the original.
 * TranslationFiles then encodes a finished copy and keeps only its text files.
 */
#include "kit/story_translation.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "format/text_file.h"
#include "kit/diagnostics.h"
#include "kit/file_io.h"
#include "kit/file_names.h"
#include "kit/po_file.h"
#include "kit/source_fields.h"
#include "kit/story_checker.h"
#include "kit/story_texts.h"
#include "kit/text_markup.h"

namespace pp::kit {
namespace {

namespace fs = std::filesystem;

// The checker's findings on how a text is drawn: in a translation, each is an error.
bool LayoutKind(const std::string& kind) {
  return kind == "text-layout" || kind == "choice-over-text" || kind == "invisible-text";
}

bool Accepted(const StoryNames& names, const std::string& kind) {
  return std::any_of(names.accepted_warnings.begin(), names.accepted_warnings.end(),
                     [&](const Named& a) { return a.name == kind; });
}

// A diagnostic line "PLACE: error: MESSAGE" as a finding.
Finding FindingOfLine(const std::string& line) {
  const std::string marker = ": error: ";
  const std::size_t at = line.find(marker);
  // Without the marker there is no place to split off, so the whole line becomes the message.
  if (at == std::string::npos) return Finding{true, "", line, ""};
  return Finding{true, line.substr(0, at), line.substr(at + marker.size()), ""};
}

// A reader's "FILE:LINE: message" as a finding.
Finding FindingOfError(const std::string& message, const std::string& file) {
  if (message.starts_with(file + ":")) {
    // The search starts after the file name, so a line number stays in the place: "po/fr.po:12:
    // bad" splits at 11 into "po/fr.po:12" and "bad".
    const std::size_t at = message.find(": ", file.size());
    if (at != std::string::npos)
      return Finding{true, message.substr(0, at), message.substr(at + 2), ""};
  }
  return Finding{true, file, message, ""};
}

// Works on one translation through references, so the compiled story, the output and the
// original's finding lines must outlive it. The output must already hold copies of the story and
// its names before Run, since Translate replaces elements in place.
class Translator {
 public:
  Translator(const CompiledStory& story, Translation& out,
             const std::set<std::string>& original_lines)
      : story_(story), out_(out), original_lines_(original_lines) {}

  void Run(const std::vector<PoEntry>& entries) {
    std::map<std::string, const PoEntry*> by_context;
    for (const PoEntry& e : entries) {
      // emplace keeps the first entry of a context. The pointers stay valid because the entries
      // are not changed during Run.
      if (e.has_context) by_context.emplace(e.context, &e);
    }
    std::vector<std::string> contexts;
    for (const StoryText& text : StoryTexts(story_)) {
      contexts.push_back(text.context);
      const auto found = by_context.find(text.context);
      Translate(text, found == by_context.end() ? nullptr : found->second);
    }
    // Waits until the contexts are complete: an entry is stray only if no text has its context,
    // and DidYouMean searches the same list.
    for (const PoEntry& e : entries) {
      if (e.has_context &&
          std::find(contexts.begin(), contexts.end(), e.context) != contexts.end()) {
        continue;
      }
      Warn("stray-translation", At(e.line),
           (e.has_context ? "msgctxt \"" + e.context + "\" names no text of the story" +
                                DidYouMean(e.context, contexts)
                          : std::string("an entry without a msgctxt names no text of the story")) +
               "; it is not used");
    }
    CheckSizes();
    // Any error so far, from parsing or sizes, ends the run before the story check; warnings do
    // not.
    if (!Fine()) return;
    for (Finding f : CheckStory(out_.story, out_.names)) {
      // What the checker already says of the original is left out, so only findings the
      // translation brings are reported. The lines are compared before the error mark is changed
      // below, while the finding is still as the checker made it.
      if (original_lines_.contains(f.Line())) continue;
      if (LayoutKind(f.kind)) f.error = true;
      Add(std::move(f));
    }
  }

 private:
  std::string At(int line) const { return out_.file + ":" + std::to_string(line); }

  void Add(Finding f) {
    f.message = out_.language + ": " + f.message;
    out_.findings.push_back(std::move(f));
  }

  void Warn(const std::string& kind, const std::string& place, const std::string& message) {
    // The warnings accepted for the original story are accepted for its translations too.
    if (Accepted(story_.names, kind)) return;
    Add(Finding{false, place, message, kind});
  }

  bool Fine() const {
    return std::none_of(out_.findings.begin(), out_.findings.end(),
                        [](const Finding& f) { return f.error; });
  }

  // Replaces one text and its name, or returns early and leaves the original in the copy. A
  // missing, fuzzy or outdated translation is a warning; markup that does not parse is an error.
  void Translate(const StoryText& text, const PoEntry* entry) {
    const std::string shown = "; the original is shown";
    if (entry == nullptr || entry->translation.empty()) {
      Warn("untranslated-text", entry == nullptr ? out_.file : At(entry->line),
           "text " + text.context + " has no translation" + shown);
      return;
    }
    if (entry->fuzzy) {
      Warn("untranslated-text", At(entry->line),
           "the translation of text " + text.context + " is marked fuzzy" + shown);
      return;
    }
    // The msgid must equal the original's bytes written back as markup; any difference means the
    // translation was made for another wording.
    if (entry->id != TextMarkup(*text.bytes)) {
      Warn("untranslated-text", At(entry->line),
           "text " + text.context + " has changed since it was translated (its msgid is not " +
               text.name->place + " any more)" + shown);
      return;
    }
    // The translation's lines, each placed at the PO line its first character came from.
    std::vector<std::string_view> body;
    std::vector<int> lines;
    const std::string_view all = entry->translation;
    std::size_t pos = 0;
    while (true) {
      // find gives npos on the last line and min turns that into the end of the text. So "a\nb"
      // gives "a" placed at LineOf(0) and "b" at LineOf(2), and a final newline gives an empty
      // last line.
      const std::size_t end = std::min(all.find('\n', pos), all.size());
      body.push_back(all.substr(pos, end - pos));
      lines.push_back(entry->LineOf(pos));
      if (end == all.size()) break;
      pos = end + 1;
    }
    SourceText parsed;
    std::vector<std::string> faults;
    ParseTextBody(
        body, out_.file, [&](std::size_t k) { return lines[k]; }, false, parsed, faults);
    if (!faults.empty()) {
      for (const std::string& fault : faults) {
        Finding f = FindingOfLine(fault);
        f.message = "text " + text.context + ": " + f.message;
        Add(std::move(f));
      }
      return;
    }
    // The name is replaced along with the bytes, so that later findings on this text point into
    // the PO file rather than the original source.
    NamedText name;
    name.name = text.context;
    name.place = At(entry->line);
    name.file = out_.file;
    name.lines = std::move(parsed.lines);
    // The copy has as many texts as the original, so the index taken from the original fits here.
    if (text.episode < 0) {
      out_.story.common_texts[text.index] = std::move(parsed.bytes);
      out_.names.common_texts[text.index] = std::move(name);
    } else {
      const auto e = static_cast<std::size_t>(text.episode);
      out_.story.episodes[e].texts[text.index] = std::move(parsed.bytes);
      out_.names.episodes[e].texts[text.index] = std::move(name);
    }
  }

  // The text files' limits and the engine's text store, as the compiler holds the original to.
  void CheckSizes() {
    // Adds up the texts until the limit is passed and reports only the text where that happens.
    // "before" is space already taken: with a limit of 8000 and 1501 taken, the message speaks of
    // 6499 bytes.
    const auto pass = [&](const std::vector<Text>& texts, const std::vector<NamedText>& names,
                          std::size_t limit, std::size_t before, const std::string& what) {
      std::size_t size = before;
      for (std::size_t t = 0; t < texts.size() && t < names.size(); ++t) {
        // Each text takes one byte more than its content, so texts of 10 and 20 bytes count as 32.
        size += texts[t].size() + 1;
        if (size > limit) {
          Add(Finding{true, names[t].place,
                      "the translated " + what + " pass the " + std::to_string(limit - before) +
                          " bytes they may take, at text " + names[t].name,
                      ""});
          return false;
        }
      }
      return true;
    };
    std::size_t common = 0;
    for (const Text& t : out_.story.common_texts) common += t.size() + 1;
    pass(out_.story.common_texts, out_.names.common_texts, TextFileLimit(TextFileKind::kCommon), 0,
         "common texts");
    for (std::size_t e = 0; e < out_.story.episodes.size() && e < out_.names.episodes.size(); ++e) {
      const auto& texts = out_.story.episodes[e].texts;
      const auto& names = out_.names.episodes[e].texts;
      const std::string what = "texts of episode " + std::to_string(e);
      // The shared store is checked only when the file's own limit holds, so an episode gets at
      // most one size finding.
      if (pass(texts, names, TextFileLimit(TextFileKind::kEpisode), 0, what)) {
        // The common texts and one more byte share the store with the episode's.
        pass(texts, names, kTextStoreBytes, common + 1, what + " (with the common texts)");
      }
    }
  }

  const CompiledStory& story_;
  Translation& out_;
  const std::set<std::string>& original_lines_;
};

}  // namespace

bool IsLanguageName(const std::string& name) {
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  const auto upper = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  // min turns a missing underscore into the name's length, so "fr" is all language. "pt_BR" and
  // "es_419" pass, while "pt_" fails for its empty region.
  const std::size_t underscore = std::min(name.find('_'), name.size());
  if (underscore < 2 || underscore > 3) return false;
  if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(underscore), lower)) {
    return false;
  }
  if (underscore == name.size()) return true;
  const std::string region = name.substr(underscore + 1);
  return (region.size() == 2 || region.size() == 3) &&
         std::all_of(region.begin(), region.end(), upper);
}

std::vector<Translation> TranslateStory(const fs::path& source, const CompiledStory& story) {
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path folder = source / kTranslationFolder;
  // A story without the folder simply has no translations; that is no error.
  if (!fs::is_directory(folder, ec)) return {};
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".po") files.push_back(it->path());
  }
  // Directory order is unspecified, so sorting keeps the order of translations and their findings
  // the same from run to run.
  std::sort(files.begin(), files.end());
  std::set<std::string> original_lines;
  if (!files.empty()) {
    // The original is checked once for all languages, and not at all when there are no PO files.
    for (const Finding& f : CheckStory(story.story, story.names)) original_lines.insert(f.Line());
  }
  std::vector<Translation> out;
  for (const fs::path& path : files) {
    // The reference holds only until the next emplace_back, so it is not kept beyond this round.
    Translation& t = out.emplace_back();
    t.language = path.stem().string();
    t.file = std::string(kTranslationFolder) + "/" + path.filename().string();
    // A file refused here, or one that cannot be read or parsed, stays in the result with its
    // finding and an empty story.
    if (!IsLanguageName(t.language)) {
      t.findings.push_back(Finding{true, t.file,
                                   "a translation is named for its language, as po/fr.po or "
                                   "po/pt_BR.po are",
                                   ""});
      continue;
    }
    auto bytes = ReadFileBytes(path, t.file);
    if (!bytes) {
      t.findings.push_back(Finding{true, t.file, bytes.error(), ""});
      continue;
    }
    auto entries = ParsePo(ToString(*bytes), t.file);
    if (!entries) {
      t.findings.push_back(FindingOfError(entries.error(), t.file));
      continue;
    }
    // The copies must be made before Run, which overwrites only the texts that have a usable
    // translation.
    t.story = story.story;
    t.names = story.names;
    Translator(story, t, original_lines).Run(*entries);
  }
  return out;
}

std::vector<Finding> TranslationFindings(const std::vector<Translation>& translations) {
  std::vector<Finding> all;
  for (const Translation& t : translations)
    all.insert(all.end(), t.findings.begin(), t.findings.end());
  return all;
}

Result<std::map<std::string, std::vector<std::uint8_t>>> TranslationFiles(
    const Translation& translation) {
  // An empty episode list marks a translation that never received its copy of the story.
  if (translation.story.episodes.empty()) {
    return Error{translation.file + ": the translation could not be read"};
  }
  // The whole story is encoded, so its size checks apply, but only the text files are kept: the
  // Translator changes nothing else that goes into the data files.
  auto files = StoryFiles(translation.story);
  if (!files) return Error{translation.file + ": " + files.error()};
  std::map<std::string, std::vector<std::uint8_t>> texts;
  texts[kCommonTextName] = std::move((*files)[kCommonTextName]);
  for (std::size_t e = 0; e < translation.story.episodes.size(); ++e) {
    const std::string name = EpisodeTextFileName(static_cast<int>(e));
    texts[name] = std::move((*files)[name]);
  }
  return texts;
}

}  // namespace pp::kit
