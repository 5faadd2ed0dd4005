#pragma once
// The display adapters, one entry each: the one list that the engine's entry, the machine, the
// launchers, the kit, the tools, scan-out and the web page read. A sixth adapter is one more
// entry here and its machine, driver profile and scan-out beside it (docs/architecture.md).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pp {

enum class AdapterKind : std::uint8_t { kEga, kCga, kPc1512, kTandy, kHercules };

// What the monitor shows, which tells the host's scan-out how to read video memory.
enum class ScanMode : std::uint8_t {
  kText80x25,         // colour text at B800h (mono text at B000h on the Hercules)
  kEga640x200x16,     // BIOS mode 0Eh, four planes at A000h
  kCga640x200x2,      // BIOS mode 6, two line banks at B800h
  kPc1512640x200x16,  // mode 6 with the PC1512's four planes at B800h
  kTandy320x200x16,   // BIOS mode 9, four line banks, two pixels a byte
  kHercules720x348,   // graphics page 0 at B000h, four line banks
};

struct AdapterInfo {
  // The program's first argument, the launcher's --adapter, and the name of the story's colour
  // file for this adapter.
  char letter;
  const char* name;
  AdapterKind kind;
  // The game's picture in two colours (black and one lit colour), which a front end may tint.
  bool monochrome;
  // The graphics mode the game draws in, and its raster as the monitor shows it.
  ScanMode graphics;
  int width;
  int height;
};

// In AdapterKind's order; the first is the one the program uses when no letter picks another.
inline constexpr auto kAdapters = std::to_array<AdapterInfo>({
    {'E', "EGA", AdapterKind::kEga, false, ScanMode::kEga640x200x16, 640, 200},
    {'C', "CGA", AdapterKind::kCga, true, ScanMode::kCga640x200x2, 640, 200},
    {'A', "Amstrad PC1512", AdapterKind::kPc1512, false, ScanMode::kPc1512640x200x16, 640, 200},
    {'T', "Tandy", AdapterKind::kTandy, false, ScanMode::kTandy320x200x16, 320, 200},
    {'H', "Hercules", AdapterKind::kHercules, true, ScanMode::kHercules720x348, 720, 348},
});

constexpr bool AdaptersInKindOrder() {
  for (std::size_t i = 0; i < kAdapters.size(); ++i) {
    if (static_cast<std::size_t>(kAdapters[i].kind) != i) return false;
  }
  return true;
}
static_assert(AdaptersInKindOrder(), "kAdapters[k] describes AdapterKind k");

constexpr const AdapterInfo& DefaultAdapter() {
  return kAdapters[0];
}

// The entry of that letter (upper case only), or nullptr.
constexpr const AdapterInfo* FindAdapter(char letter) {
  for (const AdapterInfo& adapter : kAdapters) {
    if (adapter.letter == letter) return &adapter;
  }
  return nullptr;
}

constexpr const AdapterInfo& AdapterOf(AdapterKind kind) {
  return kAdapters[static_cast<std::size_t>(kind)];
}

// The letters for help texts and messages, in the catalogue's order: each between `quote`s and,
// with `names`, followed by its name in brackets; joined by `separator`, the last by `last`.
// (", ", " or ") gives "E, C, A, T or H"; ("|", "|") gives "E|C|A|T|H".
inline std::string JoinAdapterLetters(std::string_view separator, std::string_view last,
                                      std::string_view quote = "", bool names = false) {
  std::string text;
  for (std::size_t i = 0; i < kAdapters.size(); ++i) {
    if (i > 0) text += i + 1 == kAdapters.size() ? last : separator;
    text += quote;
    text += kAdapters[i].letter;
    text += quote;
    if (names) text += std::string(" (") + kAdapters[i].name + ")";
  }
  return text;
}

// Each letter as a string of its own, as a command line's list of allowed values.
inline std::vector<std::string> AdapterLetters() {
  std::vector<std::string> letters;
  for (const AdapterInfo& adapter : kAdapters) letters.emplace_back(1, adapter.letter);
  return letters;
}

}  // namespace pp
