/*
 * Builds names by putting a number into a fixed pattern through Numbered; the colour file is the
 * exception, being named by its adapter letter alone.
 */
#include "kit/file_names.h"

namespace pp::kit {
namespace {

// Reads With's characters up to the terminating zero and copies them while its result still lives.
std::string Numbered(const NumberedName& name, int number) {
  return std::string(name.With(number).data());
}

}  // namespace

std::string PresentationBankName(int episode) {
  return Numbered(kPresentationBankName, episode);
}
std::string GameBankName(int episode) {
  return Numbered(kGameBankName, episode);
}
std::string TitleBankName(int episode) {
  return Numbered(kTitleBankName, episode);
}
std::string EpisodeTextFileName(int episode) {
  return Numbered(kEpisodeTextName, episode);
}
std::string TuneFileName(int episode) {
  return Numbered(kTuneName, episode);
}
std::string WorldFileName(int episode) {
  return Numbered(kWorldName, episode);
}
std::string SavedGameName(int slot) {
  return Numbered(kSavedGameName, slot);
}
std::string ColourFileName(char adapter_letter) {
  return std::string(1, adapter_letter);
}

}  // namespace pp::kit
