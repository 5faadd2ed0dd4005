#pragma once
// The front end's language (RETRO_ENVIRONMENT_GET_LANGUAGE) as the code the core's words are
// chosen by.
#include <string>

namespace pp::libretro {

// "fr", "de", "es" for the languages the core has words in, "en" for any other.
std::string LanguageCode(unsigned retro_language);

}  // namespace pp::libretro
