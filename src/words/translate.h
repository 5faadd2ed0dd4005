// The front ends' words in the player's language. Every message a player reads goes through Tr,
// so that the extractor (xgettext --keyword=Tr --keyword=TrPlural:1,2 --keyword=TrLater) finds
// it; arguments are numbered ({1}, {2}, ...) so that a translation may put them in any order,
// never concatenated.
// The translations are GNU gettext catalogues of the text domain "panelplay" (po/).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace pp {

// The message in the chosen language, with {1}, {2}, ... replaced by the arguments in order. A
// message with no translation is itself; "{{" stands for a literal brace.
std::string Tr(std::string_view message, std::initializer_list<std::string_view> args = {});

// The form of a counted message for `count` (the language's plural rule picks it; English: one
// and other), with {n} standing for the count and {1}, {2}, ... for the arguments.
std::string TrPlural(std::string_view singular, std::string_view plural, unsigned long count,
                     std::initializer_list<std::string_view> args = {});

// Marks a message for the extractor where it must be a constant (a table's entry); Tr
// translates it where it is shown.
constexpr std::string_view TrLater(std::string_view message) {
  return message;
}

// Puts the arguments into a message already translated: what Tr does after looking it up.
std::string FillArguments(std::string_view text, std::initializer_list<std::string_view> args,
                          std::string_view count = {});

// The languages the program has catalogues for, English (the messages themselves) first.
std::span<const std::string_view> ShippedLanguages();

// The shipped languages as a message lists them: "en, fr, de, es".
std::string ShippedLanguageList();

// True for a language code as --language takes it: "ll" or "lll" (ISO 639), with "_CC" (or
// "-CC") for a territory, and a locale name's ".codeset" and "@modifier" (fr_CA, pt-BR,
// fr_FR.UTF-8); or a list of them as LANGUAGE gives one ("de:fr").
bool IsLanguageCode(std::string_view code);

// True for a language code one of whose languages is a shipped one.
bool IsShippedLanguage(std::string_view code);

// Chooses the messages' language: `code` (from --language or the settings) or, when it is
// empty, the environment as gettext reads it (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG; the C
// locale is English). Call it from one thread before the messages are read; it may be called
// again to change the language.
void ChooseLanguage(std::string_view code);

// The shipped language the messages are in ("en" when none of the chosen ones is shipped).
std::string CurrentLanguage();

}  // namespace pp
