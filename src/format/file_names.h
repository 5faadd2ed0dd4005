#pragma once
// The names of a story's data files. A numbered name is a template whose digit the engine
// overwrites with '0' + number, whatever the number.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pp {

// Picture bank, text and tune files begin with this many header bytes that nothing reads.
inline constexpr std::size_t kFileHeaderBytes = 5;

struct NumberedName {
  std::string_view name;
  std::size_t digit;

  // The name with its number, NUL-terminated for the DOS file services.
  constexpr std::array<char, 13> With(int number) const {
    std::array<char, 13> out{};
    for (std::size_t i = 0; i < name.size() && i + 1 < out.size(); ++i) out[i] = name[i];
    out[digit] = static_cast<char>('0' + number);
    return out;
  }
};

// Where the episode digit stands in every picture bank, text and tune file name.
inline constexpr std::size_t kEpisodeDigitIndex = 5;
inline constexpr NumberedName kPresentationBankName{"prese0.bin", kEpisodeDigitIndex};
inline constexpr NumberedName kGameBankName{"image0.bin", kEpisodeDigitIndex};
// The title bank; the engine reads garde0.bin only.
inline constexpr NumberedName kTitleBankName{"garde0.bin", kEpisodeDigitIndex};
inline constexpr NumberedName kEpisodeTextName{"texte0.bin", kEpisodeDigitIndex};
inline constexpr NumberedName kTuneName{"music0.bin", kEpisodeDigitIndex};
inline constexpr NumberedName kWorldName{"str0.dat", 3};
// Saved games skar0 to skar9.
inline constexpr NumberedName kSavedGameName{"skar0", 4};

inline constexpr char kCommonTextName[] = "pretext.bin";
// The story's name, one line of UTF-8, written by the kit beside the data files for the front
// ends (the save folder, the window's title); the engine never opens it.
inline constexpr char kStoryNameFileName[] = "name.txt";
inline constexpr std::size_t kMaxStoryNameBytes = 64;
// The names a story's source gives its object zones, lines of "EPISODE ZONE NAME", written by
// the kit beside the data files for the front ends' buttons; the engine never opens it.
inline constexpr char kZoneNamesFileName[] = "zones.txt";
inline constexpr std::size_t kMaxZoneNameBytes = 40;
inline constexpr char kCheckpointName[] = "perstmp.dat";
// The checkpoint's new file before it takes its name, and the old one moved aside meanwhile.
inline constexpr char kCheckpointTemporaryName[] = "perstmp.tmp";
inline constexpr char kCheckpointBackupName[] = "perstmp.bak";

// The files an episode needs, all in the data folder.
inline constexpr std::array<NumberedName, 5> kEpisodeFileNames = {
    kPresentationBankName, kEpisodeTextName, kGameBankName, kTuneName, kWorldName};

// The files a start on the adapter with this letter needs, in the order the program opens them:
// the common texts, the adapter's own file (named by its letter), the title bank and the first
// episode's files.
inline std::vector<std::string> StartFileNames(char adapter) {
  const auto first = [](const NumberedName& name) { return std::string(name.With(0).data()); };
  return {kCommonTextName,         std::string(1, adapter),
          first(kTitleBankName),   first(kPresentationBankName),
          first(kEpisodeTextName), first(kGameBankName),
          first(kTuneName),        first(kWorldName)};
}

}  // namespace pp
