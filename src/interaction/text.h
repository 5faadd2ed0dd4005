#pragma once
// The text store and the markup renderer: common and episode texts, the text cursor and colour,
// and the plain-string printer for the program's fixed messages.
#include <cstdint>

#include "format/text_file.h"
#include "program/program.h"
#include "interaction/markup.h"

namespace pp {

// Loads "pretext.bin" (texts 1 to 11) at the start of TextStore and indexes it.
void LoadCommonTexts(Program& p);
// Loads the current episode's text file behind the common texts and indexes texts 12 onward.
void LoadEpisodeTexts(Program& p);
// Draws text n (1 to 123); text 11 only inside the slot dialogue, text 0 never.
void ShowText(Program& p, std::uint16_t n);
// Draws the text that starts at this TextStore offset.
void RenderText(Program& p, std::uint16_t offset);
// Draws a zero-terminated string at TextCursor in TextColour, without markup.
void PrintString(Program& p, const char* s);
void SetTextCursor(Program& p, std::uint16_t row, std::uint16_t column);
// TextColour = TextColourMap[n]; a colour number above 15 leaves TextColour as it is.
void SetTextColour(Program& p, std::uint16_t n);
// The new-line step of the markup: one row below TextLineStart, at its column.
void NewLine(Program& p);

}  // namespace pp
