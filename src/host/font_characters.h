#pragma once
// The characters the game's font shows, as Unicode: the story compiler maps its sources through
// this table, and the front ends map the program's texts back for transcripts and speech.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace pp::host {

// The font's codes above 127 and the characters they show; where a character has several codes
// the first listed is the one text sources map to.
inline constexpr std::array<std::pair<std::uint8_t, char32_t>, 42> kFontAccentedCodes{{
    {128, U'\u0227'}, {129, U'ç'}, {130, U'ô'},      {131, U'é'}, {132, U'è'},
    {133, U'ê'},      {134, U'î'}, {135, U'û'},      {136, U'ù'}, {137, U'ë'},
    {138, U'ö'},      {139, U'ü'}, {140, U'ï'},      {141, U'ä'}, {142, U'â'},
    {143, U'ù'},      {144, U'ö'}, {147, U'è'},      {148, U'ï'}, {149, U'ì'},
    {153, U'æ'},      {155, U'ò'}, {156, U'ù'},      {157, U'ÿ'}, {160, U'¢'},
    {161, U'£'},      {165, U'á'}, {166, U'í'},      {167, U'ó'}, {168, U'ú'},
    {169, U'ñ'},      {173, U'¿'}, {179, U'«'},      {180, U'»'}, {182, U'ã'},
    {184, U'\u0129'}, {186, U'õ'}, {188, U'\u0169'}, {195, U'¶'}, {196, U'§'},
    {229, U'\u03B1'}, {230, U'ß'},
}};

// The character a font code shows; nothing for a code whose glyph is blank.
inline std::optional<char32_t> FontCharacter(std::uint8_t code) {
  if ((code >= 32 && code <= 93) || (code >= 97 && code <= 122)) return code;
  for (const auto& [c, character] : kFontAccentedCodes) {
    if (c == code) return character;
  }
  return std::nullopt;
}

inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace pp::host
