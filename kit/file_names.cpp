#include "kit/file_names.h"

namespace pp::kit {
namespace {

// The engine writes '0' + number over the template's digit, whatever the number.
std::string WithDigit(std::string name, std::size_t digit_at, int number) {
  name[digit_at] = static_cast<char>('0' + number);
  return name;
}

}  // namespace

std::string PresentationBankName(int episode) {
  return WithDigit("prese0.bin", 5, episode);
}
std::string GameBankName(int episode) {
  return WithDigit("image0.bin", 5, episode);
}
std::string TitleBankName(int episode) {
  return WithDigit("garde0.bin", 5, episode);
}
std::string EpisodeTextFileName(int episode) {
  return WithDigit("texte0.bin", 5, episode);
}
std::string TuneFileName(int episode) {
  return WithDigit("music0.bin", 5, episode);
}
std::string WorldFileName(int episode) {
  return WithDigit("str0.dat", 3, episode);
}
std::string SavedGameName(int slot) {
  return WithDigit("skar0", 4, slot);
}
std::string ColourFileName(char adapter_letter) {
  return std::string(1, adapter_letter);
}

}  // namespace pp::kit
