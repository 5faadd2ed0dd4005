// The front ends' words in the player's language. Every message a player reads goes through Tr,
// so that the extractor (xgettext --keyword=Tr --keyword=TrPlural:1,2) finds it; arguments are
// numbered ({1}, {2}, ...) so that a translation may put them in any order, never concatenated.
#pragma once

#include <initializer_list>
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

// Puts the arguments into a message already translated: what Tr does after looking it up.
std::string FillArguments(std::string_view text, std::initializer_list<std::string_view> args,
                          std::string_view count = {});

}  // namespace pp
