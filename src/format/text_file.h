#pragma once
// Text files pretext.bin (texts 1 to 11) and texte<N>.bin (texts 12 on): a 5-byte header, then
// the texts, each ended by 127. Inside a text: 13 starts a new line, 27 c sets the colour, 31 r c
// moves to a cell, any other byte is a character.
#include <cstddef>
#include <cstdint>

namespace pp {

inline constexpr std::uint8_t kTextEnd = 127;
inline constexpr std::uint8_t kTextNewLine = 13;
inline constexpr std::uint8_t kTextColourCode = 27;
inline constexpr std::uint8_t kTextPositionCode = 31;
// 27 c: colour c - 112 for c 112 to 127, and c - 56 for the 71 that stands for colour 15 (127
// would be the text's end).
inline constexpr std::uint8_t kColourCodeBase = 112;
inline constexpr std::uint8_t kColourCodeBase15 = 56;
// 31 r c: row r - 64 (0 to 24), column c - 65 (0 to 39).
inline constexpr std::uint8_t kPositionRowBase = 64;
inline constexpr std::uint8_t kPositionColumnBase = 65;

// Bytes the engine reads behind each file's header.
inline constexpr std::uint16_t kCommonTextBytes = 2000;
inline constexpr std::uint16_t kEpisodeTextBytes = 6000;
// TextStore holds the common texts, then the episode's behind them.
inline constexpr std::size_t kTextStoreBytes = 8000;
// TextIndex: texts 1 to 123, the common ones first.
inline constexpr int kCommonTextCount = 11;
inline constexpr int kLastText = 123;
// An episode file holds at most 111 texts, as the offset behind its last text takes an entry too.
inline constexpr int kMaxEpisodeTexts = kLastText - kCommonTextCount - 1;
// Story text byte t of a state or zone is text t + 11, behind the common texts.
inline constexpr std::uint16_t kStoryTextBase = kCommonTextCount;
inline constexpr std::uint16_t kLastStoryText = kLastText - kStoryTextBase;

}  // namespace pp
