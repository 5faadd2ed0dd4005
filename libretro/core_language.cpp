/*
 * A single switch turns libretro's language number into a two-letter code; a number without a case
 * gives English.
 */
#include "libretro/core_language.h"

#include <libretro.h>

namespace pp::libretro {

std::string LanguageCode(unsigned retro_language) {
  switch (retro_language) {
    case RETRO_LANGUAGE_FRENCH:
      return "fr";
    case RETRO_LANGUAGE_GERMAN:
      return "de";
    case RETRO_LANGUAGE_SPANISH:
      return "es";
    default:
      return "en";
  }
}

}  // namespace pp::libretro
