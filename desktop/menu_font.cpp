/*
 * Finds an 8 x 8 glyph for a code point and steps through UTF-8 text one character at a time, so a
 * caller alternates NextCharacter and FindMenuGlyph. ASCII goes straight to the host's text font.
 * Codes U+00A0 to U+017F come from a table built once on first use: Compose adds marks to ASCII
 * letters as kLatin1 and kExtendedA direct, then the hand-drawn glyphs go on top. Other codes are
 * looked for in kDrawn alone. Pointers into the table and kDrawn stay valid for the life of the
 * program.
 */
#include "desktop/menu_font.h"

#include <array>
#include <cstdint>

#include "words/utf8.h"

namespace pp::app {
namespace {

using host::TextGlyph;

// The order counts: kAcute to kDoubleAcute are the marks drawn above a letter, and their values
// index kSmallMarks and kCapitalMarks. Compose tests for that range, so a new mark above needs a
// place inside it and an entry at the same position in both arrays. The marks from kCedilla on are
// handled one by one in Compose's switch.
enum Mark : std::uint8_t {
  kNone,
  kAcute,
  kGrave,
  kCircumflex,
  kDiaeresis,
  kTilde,
  kRing,
  kCaron,
  kBreve,
  kMacron,
  kDotAbove,
  kDoubleAcute,
  kCedilla,
  kOgonek,
  kStroke,
  kApostrophe,  // the caron of d, l and t: a stroke beside the letter
  kMiddleDot,
};

// The mark over a small letter (rows 0 and 1) and over a capital (row 0, the capital pressed
// into rows 1 to 6).
constexpr std::array<std::array<std::uint8_t, 2>, 12> kSmallMarks = {{
    {0x00, 0x00},
    {0x0C, 0x18},  // acute
    {0x30, 0x18},  // grave
    {0x38, 0x6C},  // circumflex
    {0x6C, 0x00},  // diaeresis
    {0x76, 0xDC},  // tilde
    {0x38, 0x38},  // ring
    {0x6C, 0x38},  // caron
    {0x44, 0x38},  // breve
    {0x00, 0x7C},  // macron
    {0x18, 0x00},  // dot above
    {0x36, 0x6C},  // double acute
}};
// Indexed by Mark as kSmallMarks is. A single row has to carry the whole shape here, so caron and
// breve differ by width alone (0x44 and 0xC6), where small letters tell them apart over two rows.
constexpr std::array<std::uint8_t, 12> kCapitalMarks = {0x00, 0x0C, 0x30, 0x38, 0x6C, 0x76,
                                                        0x28, 0x44, 0xC6, 0x7C, 0x18, 0x36};

// A letter described as an ASCII letter plus one mark. The position in the table gives the code
// point, so an entry can't be added or taken out without shifting those after it.
struct Composed {
  char base;
  Mark mark;
};

// U+00C0 to U+00FF; a base of 0 is drawn by hand below (or is a sign).
constexpr Composed kLatin1[64] = {
    {'A', kGrave},      {'A', kAcute}, {'A', kCircumflex}, {'A', kTilde},
    {'A', kDiaeresis},  {'A', kRing},  {0, kNone},         {'C', kCedilla},
    {'E', kGrave},      {'E', kAcute}, {'E', kCircumflex}, {'E', kDiaeresis},
    {'I', kGrave},      {'I', kAcute}, {'I', kCircumflex}, {'I', kDiaeresis},
    {'D', kStroke},     {'N', kTilde}, {'O', kGrave},      {'O', kAcute},
    {'O', kCircumflex}, {'O', kTilde}, {'O', kDiaeresis},  {0, kNone},
    {0, kNone},         {'U', kGrave}, {'U', kAcute},      {'U', kCircumflex},
    {'U', kDiaeresis},  {'Y', kAcute}, {0, kNone},         {0, kNone},
    {'a', kGrave},      {'a', kAcute}, {'a', kCircumflex}, {'a', kTilde},
    {'a', kDiaeresis},  {'a', kRing},  {0, kNone},         {'c', kCedilla},
    {'e', kGrave},      {'e', kAcute}, {'e', kCircumflex}, {'e', kDiaeresis},
    {'i', kGrave},      {'i', kAcute}, {'i', kCircumflex}, {'i', kDiaeresis},
    {0, kNone},         {'n', kTilde}, {'o', kGrave},      {'o', kAcute},
    {'o', kCircumflex}, {'o', kTilde}, {'o', kDiaeresis},  {0, kNone},
    {0, kNone},         {'u', kGrave}, {'u', kAcute},      {'u', kCircumflex},
    {'u', kDiaeresis},  {'y', kAcute}, {0, kNone},         {'y', kDiaeresis},
};

// U+0100 to U+017F, as capital and small pairs mostly.
constexpr Composed kExtendedA[128] = {
    {'A', kMacron},      {'a', kMacron},      {'A', kBreve},      {'a', kBreve},
    {'A', kOgonek},      {'a', kOgonek},      {'C', kAcute},      {'c', kAcute},
    {'C', kCircumflex},  {'c', kCircumflex},  {'C', kDotAbove},   {'c', kDotAbove},
    {'C', kCaron},       {'c', kCaron},       {'D', kCaron},      {'d', kApostrophe},
    {'D', kStroke},      {'d', kStroke},      {'E', kMacron},     {'e', kMacron},
    {'E', kBreve},       {'e', kBreve},       {'E', kDotAbove},   {'e', kDotAbove},
    {'E', kOgonek},      {'e', kOgonek},      {'E', kCaron},      {'e', kCaron},
    {'G', kCircumflex},  {'g', kCircumflex},  {'G', kBreve},      {'g', kBreve},
    {'G', kDotAbove},    {'g', kDotAbove},    {'G', kCedilla},    {'g', kAcute},
    {'H', kCircumflex},  {'h', kCircumflex},  {'H', kStroke},     {'h', kStroke},
    {'I', kTilde},       {'i', kTilde},       {'I', kMacron},     {'i', kMacron},
    {'I', kBreve},       {'i', kBreve},       {'I', kOgonek},     {'i', kOgonek},
    {'I', kDotAbove},    {'i', kNone},        {0, kNone},         {0, kNone},
    {'J', kCircumflex},  {'j', kCircumflex},  {'K', kCedilla},    {'k', kCedilla},
    {0, kNone},          {'L', kAcute},       {'l', kAcute},      {'L', kCedilla},
    {'l', kCedilla},     {'L', kApostrophe},  {'l', kApostrophe}, {'L', kMiddleDot},
    {'l', kMiddleDot},   {0, kNone},          {0, kNone},         {'N', kAcute},
    {'n', kAcute},       {'N', kCedilla},     {'n', kCedilla},    {'N', kCaron},
    {'n', kCaron},       {0, kNone},          {0, kNone},         {0, kNone},
    {'O', kMacron},      {'o', kMacron},      {'O', kBreve},      {'o', kBreve},
    {'O', kDoubleAcute}, {'o', kDoubleAcute}, {0, kNone},         {0, kNone},
    {'R', kAcute},       {'r', kAcute},       {'R', kCedilla},    {'r', kCedilla},
    {'R', kCaron},       {'r', kCaron},       {'S', kAcute},      {'s', kAcute},
    {'S', kCircumflex},  {'s', kCircumflex},  {'S', kCedilla},    {'s', kCedilla},
    {'S', kCaron},       {'s', kCaron},       {'T', kCedilla},    {'t', kCedilla},
    {'T', kApostrophe},  {'t', kApostrophe},  {'T', kStroke},     {'t', kStroke},
    {'U', kTilde},       {'u', kTilde},       {'U', kMacron},     {'u', kMacron},
    {'U', kBreve},       {'u', kBreve},       {'U', kRing},       {'u', kRing},
    {'U', kDoubleAcute}, {'u', kDoubleAcute}, {'U', kOgonek},     {'u', kOgonek},
    {'W', kCircumflex},  {'w', kCircumflex},  {'Y', kCircumflex}, {'y', kCircumflex},
    {'Y', kDiaeresis},   {'Z', kAcute},       {'z', kAcute},      {'Z', kDotAbove},
    {'z', kDotAbove},    {'Z', kCaron},       {'z', kCaron},      {0, kNone},
};

struct DrawnGlyph {
  // Codes below U+0180 are copied into the table; the rest are found by a linear search, so the
  // order of the entries doesn't matter.
  char32_t code;
  // Rows from top to bottom, with bit 7 the leftmost pixel: the 0xFE in the arrows lights the
  // seven left columns.
  TextGlyph glyph;
};

// The letters no mark makes, the signs of Latin-1, and the marks the translations use.
constexpr DrawnGlyph kDrawn[] = {
    {0x00A0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // no-break space
    {0x00A1, {0x18, 0x00, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00}},  // ¡
    {0x00A2, {0x10, 0x7C, 0xD0, 0xD0, 0xD0, 0x7C, 0x10, 0x00}},  // ¢
    {0x00A3, {0x38, 0x6C, 0x60, 0xF8, 0x60, 0x66, 0xFC, 0x00}},  // £
    {0x00A4, {0x00, 0xC6, 0x7C, 0x6C, 0x7C, 0xC6, 0x00, 0x00}},  // ¤
    {0x00A5, {0x66, 0x66, 0x3C, 0x7E, 0x18, 0x7E, 0x18, 0x00}},  // ¥
    {0x00A6, {0x18, 0x18, 0x18, 0x00, 0x18, 0x18, 0x18, 0x00}},  // ¦
    {0x00A7, {0x3C, 0x60, 0x3C, 0x66, 0x3C, 0x06, 0x3C, 0x00}},  // §
    {0x00A8, {0x6C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // ¨
    {0x00A9, {0x7C, 0x82, 0xBA, 0xA2, 0xBA, 0x82, 0x7C, 0x00}},  // ©
    {0x00AA, {0x3C, 0x6C, 0x6C, 0x3E, 0x00, 0x7E, 0x00, 0x00}},  // ª
    {0x00AB, {0x00, 0x36, 0x6C, 0xD8, 0x6C, 0x36, 0x00, 0x00}},  // «
    {0x00AC, {0x00, 0x00, 0x00, 0xFE, 0x06, 0x06, 0x00, 0x00}},  // ¬
    {0x00AD, {0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00}},  // soft hyphen
    {0x00AE, {0x7C, 0x82, 0xB2, 0xAA, 0xB2, 0xAA, 0x82, 0x7C}},  // ®
    {0x00AF, {0x7E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // ¯
    {0x00B0, {0x38, 0x6C, 0x38, 0x00, 0x00, 0x00, 0x00, 0x00}},  // °
    {0x00B1, {0x18, 0x18, 0x7E, 0x18, 0x18, 0x00, 0x7E, 0x00}},  // ±
    {0x00B2, {0x70, 0x18, 0x30, 0x60, 0x78, 0x00, 0x00, 0x00}},  // ²
    {0x00B3, {0x78, 0x0C, 0x38, 0x0C, 0x78, 0x00, 0x00, 0x00}},  // ³
    {0x00B4, {0x0C, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // ´
    {0x00B5, {0x00, 0x00, 0x66, 0x66, 0x66, 0x7C, 0x60, 0xC0}},  // µ
    {0x00B6, {0x7E, 0xDB, 0xDB, 0x7B, 0x1B, 0x1B, 0x1B, 0x00}},  // ¶
    {0x00B7, {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00}},  // ·
    {0x00B8, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x30}},  // ¸
    {0x00B9, {0x30, 0x70, 0x30, 0x30, 0x78, 0x00, 0x00, 0x00}},  // ¹
    {0x00BA, {0x38, 0x6C, 0x6C, 0x38, 0x00, 0x7C, 0x00, 0x00}},  // º
    {0x00BB, {0x00, 0xD8, 0x6C, 0x36, 0x6C, 0xD8, 0x00, 0x00}},  // »
    {0x00BC, {0xC0, 0xC6, 0xCC, 0x18, 0x36, 0x6E, 0xDF, 0x06}},  // ¼
    {0x00BD, {0xC0, 0xC6, 0xCC, 0x18, 0x3E, 0x63, 0xCE, 0x1F}},  // ½
    {0x00BE, {0xE0, 0x36, 0xEC, 0x38, 0xF6, 0x6E, 0xDF, 0x06}},  // ¾
    {0x00BF, {0x18, 0x00, 0x18, 0x18, 0x30, 0x66, 0x3C, 0x00}},  // ¿
    {0x00C6, {0x3E, 0x78, 0xD8, 0xFE, 0xD8, 0xD8, 0xDE, 0x00}},  // Æ
    {0x00D7, {0x00, 0xC6, 0x6C, 0x38, 0x6C, 0xC6, 0x00, 0x00}},  // ×
    {0x00D8, {0x7A, 0xC4, 0xCE, 0xD6, 0xE6, 0x46, 0xBC, 0x00}},  // Ø
    {0x00DE, {0xC0, 0xFC, 0xC6, 0xC6, 0xFC, 0xC0, 0xC0, 0x00}},  // Þ
    {0x00DF, {0x78, 0xCC, 0xCC, 0xD8, 0xCC, 0xC6, 0xDC, 0x00}},  // ß
    {0x00E6, {0x00, 0x00, 0x6C, 0x1A, 0x7E, 0xD8, 0x6E, 0x00}},  // æ
    {0x00F0, {0x6C, 0x38, 0x6C, 0x06, 0x7E, 0xC6, 0x7C, 0x00}},  // ð
    {0x00F7, {0x18, 0x18, 0x00, 0x7E, 0x00, 0x18, 0x18, 0x00}},  // ÷
    {0x00F8, {0x00, 0x02, 0x7C, 0xCE, 0xD6, 0xE6, 0x7C, 0x80}},  // ø
    {0x00FE, {0xC0, 0xC0, 0xFC, 0xC6, 0xC6, 0xFC, 0xC0, 0xC0}},  // þ
    {0x0131, {0x00, 0x00, 0x38, 0x18, 0x18, 0x18, 0x3C, 0x00}},  // ı
    {0x0132, {0xCF, 0xC3, 0xC3, 0xC3, 0xC3, 0xDB, 0xCE, 0x00}},  // Ĳ
    {0x0133, {0x63, 0x00, 0xE7, 0x63, 0x63, 0x63, 0xF3, 0x0E}},  // ĳ
    {0x0138, {0x00, 0x00, 0xCC, 0xD8, 0xF0, 0xD8, 0xCC, 0x00}},  // ĸ
    {0x0141, {0x60, 0x60, 0x70, 0xE0, 0x60, 0x62, 0x7E, 0x00}},  // Ł
    {0x0142, {0x38, 0x18, 0x1C, 0x38, 0x18, 0x18, 0x3C, 0x00}},  // ł
    {0x0149, {0xC0, 0xC0, 0x80, 0x7C, 0x66, 0x66, 0x66, 0x00}},  // ŉ
    {0x014A, {0xC6, 0xE6, 0xF6, 0xDE, 0xCE, 0xC6, 0xC6, 0x1C}},  // Ŋ
    {0x014B, {0x00, 0x00, 0xFC, 0xC6, 0xC6, 0xC6, 0x06, 0x1C}},  // ŋ
    {0x0152, {0x7E, 0xD8, 0xD8, 0xDE, 0xD8, 0xD8, 0x7E, 0x00}},  // Œ
    {0x0153, {0x00, 0x00, 0x6C, 0xD6, 0xDE, 0xD0, 0x6E, 0x00}},  // œ
    {0x017F, {0x1C, 0x30, 0x30, 0x70, 0x30, 0x30, 0x30, 0x00}},  // ſ
    {0x2018, {0x0C, 0x18, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00}},  // ‘
    {0x2019, {0x18, 0x18, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00}},  // ’
    {0x201C, {0x36, 0x6C, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00}},  // “
    {0x201D, {0x36, 0x36, 0x6C, 0x00, 0x00, 0x00, 0x00, 0x00}},  // ”
    {0x201E, {0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x36, 0x6C}},  // „
    {0x2026, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xDB, 0x00}},  // …
    {0x20AC, {0x1C, 0x36, 0xF8, 0x60, 0xF8, 0x36, 0x1C, 0x00}},  // €
    {0x2190, {0x00, 0x20, 0x60, 0xFE, 0x60, 0x20, 0x00, 0x00}},  // ←
    {0x2192, {0x00, 0x08, 0x0C, 0xFE, 0x0C, 0x08, 0x00, 0x00}},  // →
    {0xFFFD, {0x7C, 0xC6, 0x0C, 0x18, 0x18, 0x00, 0x18, 0x00}},  // a broken byte: ?
};

// ASCII alone is enough, because the bases in both tables are ASCII letters or 0.
bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

// A capital pressed into rows 1 to 6: of its seven rows the first that repeats a neighbour
// goes, so that strokes keep their thickness.
TextGlyph PressCapital(const TextGlyph& g) {
  // Row 1 goes when no two neighbours among rows 1 to 6 are equal.
  int drop = 1;
  // Row 0 is never compared and drop is at most 5, so the top and bottom strokes of the letter
  // (rows 0 and 6) survive. If rows 2 and 3 are the first equal pair, row 2 is dropped.
  for (int r = 1; r <= 5; ++r) {
    if (g[static_cast<std::size_t>(r)] == g[static_cast<std::size_t>(r + 1)]) {
      drop = r;
      break;
    }
  }
  TextGlyph out{};
  // Starting at 1 leaves row 0 empty for the mark. Six of the seven rows are kept, so they fill
  // rows 1 to 6 exactly: with row 2 dropped, rows 0, 1, 3, 4, 5 and 6 land there in that order.
  int to = 1;
  for (int r = 0; r <= 6; ++r) {
    if (r != drop) out[static_cast<std::size_t>(to++)] = g[static_cast<std::size_t>(r)];
  }
  // Row 7 lies below the pressed part and keeps its place.
  out[7] = g[7];
  return out;
}

// Works on a copy, so the host font's own glyph stays unmarked. The base must be a character that
// font has, since the lookup's result is dereferenced at once; Glyphs skips entries with a base of
// 0 before calling this.
TextGlyph Compose(const Composed& c) {
  TextGlyph g = *host::FindTextGlyph(static_cast<std::uint8_t>(c.base));
  const auto above = static_cast<std::size_t>(c.mark);
  // Marks above the letter are finished in this branch and return; the switch below sees only the
  // others.
  if (c.mark >= kAcute && c.mark <= kDoubleAcute) {
    if (IsCapital(c.base)) {
      // Pressing comes first: a mark set before it would be moved down into row 1 with the letter.
      // For U+00C1 the rows of A end up in 1 to 6 and row 0 becomes 0x0C.
      g = PressCapital(g);
      g[0] = kCapitalMarks[above];
    } else {
      // i and j lose their dot to the mark.
      if (c.base == 'i' || c.base == 'j') g[0] = 0;
      // The mark is ORed in so that a tall letter such as h or l keeps whatever strokes it has in
      // these rows. For U+00ED the dot row is cleared first, then rows 0 and 1 gain 0x0C and 0x18.
      g[0] |= kSmallMarks[above][0];
      g[1] |= kSmallMarks[above][1];
    }
    return g;
  }
  switch (c.mark) {
    // Cedilla and ogonek share row 7 and differ by side: 0x30 lights columns 2 and 3 from the left
    // (counting from 0), 0x0C columns 4 and 5. ORing keeps a tail the letter already has there.
    case kCedilla:
      g[7] |= 0x30;
      break;
    case kOgonek:
      g[7] |= 0x0C;
      break;
    // H and T take the full width, 0xFF, in row 3. D takes only the left half, 0xF0, so that the
    // bar crosses its stem and not its bowl. Small d, h and t take 0xF0 in row 1.
    case kStroke:
      // Across the stem: the capital's middle, the small letter's ascender.
      g[IsCapital(c.base) ? 3 : 1] |= IsCapital(c.base) && c.base != 'D' ? 0xFF : 0xF0;
      break;
    // Columns 6 and 7, at the right edge of the cell. The capitals L and T use this mark too, and
    // they are not pressed for it since nothing sits above them.
    case kApostrophe:
      g[0] |= 0x03;
      g[1] |= 0x03;
      break;
    // Columns 5 and 6 of row 3, to the right of the stem of L and l.
    case kMiddleDot:
      g[3] |= 0x06;
      break;
    // kNone leaves the base letter as it is.
    default:
      break;
  }
  return g;
}

// One slot for each code from U+00A0 to U+017F, indexed by code - 0xA0.
struct Table {
  std::array<TextGlyph, 0x180 - 0xA0> glyphs{};
  // Kept apart from the glyphs because an all-zero glyph is a real one: the no-break space is
  // drawn that way.
  std::array<bool, 0x180 - 0xA0> has{};
};

// The table is built inside a local static, so the host font is first asked when a code in the
// range is wanted, and the language makes that one initialisation safe against concurrent first
// calls.
const Table& Glyphs() {
  static const Table table = [] {
    Table t;
    // 0x20 is U+00C0 - 0xA0. For U+00E9, i is 0x29, the entry is e with an acute, and the slot is
    // 0x49.
    for (std::size_t i = 0; i < 64; ++i) {
      if (kLatin1[i].base != 0) {
        t.glyphs[0x20 + i] = Compose(kLatin1[i]);
        t.has[0x20 + i] = true;
      }
    }
    // 0x60 is U+0100 - 0xA0. For U+0151, i is 0x51, the entry is o with a double acute, and the
    // slot is 0xB1.
    for (std::size_t i = 0; i < 128; ++i) {
      if (kExtendedA[i].base != 0) {
        t.glyphs[0x60 + i] = Compose(kExtendedA[i]);
        t.has[0x60 + i] = true;
      }
    }
    // This pass runs last so that a drawn glyph replaces a composed one. U+0131 depends on it:
    // kExtendedA gives a plain i, dot included, and kDrawn puts the dotless shape in its place.
    for (const DrawnGlyph& d : kDrawn) {
      if (d.code >= 0xA0 && d.code < 0x180) {
        t.glyphs[d.code - 0xA0] = d.glyph;
        t.has[d.code - 0xA0] = true;
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

// Callers must be ready for nullptr, which is the answer for U+0080 to U+009F and for codes from
// U+0180 on that kDrawn doesn't list. U+FFFD is listed, so a broken byte from NextCharacter still
// shows as a question mark.
const host::TextGlyph* FindMenuGlyph(char32_t code) {
  if (code < 0x80) return host::FindTextGlyph(static_cast<std::uint8_t>(code));
  if (code >= 0xA0 && code < 0x180) {
    const Table& t = Glyphs();
    return t.has[code - 0xA0] ? &t.glyphs[code - 0xA0] : nullptr;
  }
  // Reached only by codes outside ASCII and the table, such as U+20AC or U+2192; the list is short
  // enough to walk for each.
  for (const DrawnGlyph& d : kDrawn) {
    if (d.code == code) return &d.glyph;
  }
  return nullptr;
}

// *at must be less than text.size(), as the byte there is read before anything else. Each call
// moves *at by at least one, so a loop up to the end of the text finishes.
char32_t NextCharacter(std::string_view text, std::size_t* at) {
  // Where plain char is signed, a lead byte such as 0xC3 would be negative and pass for ASCII in
  // the test below; the cast prevents that.
  const auto lead = static_cast<unsigned char>(text[*at]);
  if (lead < 0x80) {
    ++*at;
    return lead;
  }
  char32_t code = 0;
  // A length of 0 means no whole sequence starts here. The bytes C3 A9 give U+00E9 and move *at by
  // two; a C3 at the end of the text gives U+FFFD and moves it by one.
  const std::size_t length = Utf8SequenceLength(text.substr(*at), &code);
  *at += length == 0 ? 1 : length;
  return length == 0 ? 0xFFFD : code;
}

}  // namespace pp::app
