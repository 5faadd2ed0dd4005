#include "desktop/menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/menu_font.h"
#include "launcher/key_card.h"
#include "words/text_width.h"
#include "words/translate.h"

namespace pp::app {
namespace {

// The menu's colours, from the adapters' own sixteen.
constexpr std::uint32_t kDim = 0xD0000000;
constexpr std::uint32_t kTitle = 0xFFFFFF55;
constexpr std::uint32_t kText = 0xFFFFFFFF;
constexpr std::uint32_t kGreyed = 0xFF555555;
constexpr std::uint32_t kHighlight = 0xFF0000AA;
constexpr std::uint32_t kFrameColour = 0xFFAAAAAA;

constexpr int kGlyph = 8;
constexpr int kScale = 2;  // 16 x 16 characters: 40 to a line
constexpr int kCharSize = kGlyph * kScale;
constexpr int kTitleY = 12;
constexpr int kLeft = 32;
constexpr int kThumbX = 16;
constexpr int kThumbW = 48;
constexpr int kThumbH = 36;
constexpr int kSlotTextX = 80;

constexpr std::array<std::string_view, session::MenuModel::kMainItems> kMainItems = {
    TrLater("Save"), TrLater("Load"), TrLater("Options"),
    TrLater("Keys"), TrLater("Quit"), TrLater("Back to the game")};
enum OptionItem { kVolumeItem, kSoundItem, kScalingItem, kTintItem, kHintItem, kOptions };
constexpr int kVolumeStep = 10;

template <typename T, std::size_t N>
T Cycle(T value, const std::array<T, N>& all, int step) {
  const auto at = static_cast<int>(std::find(all.begin(), all.end(), value) - all.begin());
  const int n = static_cast<int>(N);
  return all[static_cast<std::size_t>(((at + step) % n + n) % n)];
}

constexpr std::array<Filter, 3> kFilters = {Filter::kSharp, Filter::kNearest, Filter::kSmooth};
constexpr std::array<MonoTint, 3> kTints = {MonoTint::kWhite, MonoTint::kGreen, MonoTint::kAmber};

constexpr std::array<std::string_view, kOptions> kOptionNames = {
    TrLater("Volume"), TrLater("Sound"), TrLater("Scaling"), TrLater("Tint"), TrLater("Zone hint")};
// The settings' values as the menu shows them (the config file keeps the English names).
constexpr std::array<std::string_view, 3> kFilterWords = {TrLater("sharp"), TrLater("nearest"),
                                                          TrLater("smooth")};
constexpr std::array<std::string_view, 3> kTintWords = {TrLater("white"), TrLater("green"),
                                                        TrLater("amber")};

std::string OnOff(bool on) {
  return on ? Tr("on") : Tr("off");
}

template <typename T, std::size_t N>
std::string ValueWord(T value, const std::array<T, N>& all,
                      const std::array<std::string_view, N>& words) {
  const auto at = static_cast<std::size_t>(std::find(all.begin(), all.end(), value) - all.begin());
  return at < N ? Tr(words[at]) : std::string();
}

std::string OptionText(int item, const Settings& s) {
  if (item < 0 || item >= kOptions) return Tr("Back");
  // The values in a column one cell past the widest name, in whichever language.
  std::size_t column = 0;
  for (const std::string_view name : kOptionNames) column = std::max(column, TextWidth(Tr(name)));
  std::string value;
  switch (item) {
    case kVolumeItem:
      value = Tr("{1}%", {std::to_string(s.volume)});
      break;
    case kSoundItem:
      value = OnOff(!s.mute);
      break;
    case kScalingItem:
      value = ValueWord(s.filter, kFilters, kFilterWords);
      break;
    case kTintItem:
      value = ValueWord(s.mono_tint, kTints, kTintWords);
      break;
    default:
      value = OnOff(s.zone_hint);
      break;
  }
  return PadToWidth(Tr(kOptionNames[static_cast<std::size_t>(item)]), column + 1) + value;
}

std::string SlotText(const slots::SlotInfo& slot) {
  const std::string number = std::to_string(slot.slot);
  if (!slot.used) return Tr("{1}  empty", {number});
  if (slot.saved_at.empty()) return Tr("{1}  Episode {2}", {number, std::to_string(slot.episode)});
  return Tr("{1}  Episode {2}  {3}", {number, std::to_string(slot.episode), slot.saved_at});
}

// The words cut into lines of at most `columns` characters at spaces (a longer word is cut).
std::vector<std::string> Wrap(std::string_view text, std::size_t columns) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t width = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    const std::size_t word_width = TextWidth(word);
    if (width > 0 && width + 1 + word_width > columns) {
      lines.push_back(line);
      line.clear();
      width = 0;
    }
    if (width > 0) {
      line += ' ';
      ++width;
    }
    line += word;
    width += word_width;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The last `columns` characters of the text.
std::string_view LastCharacters(std::string_view text, std::size_t columns) {
  std::size_t width = TextWidth(text);
  std::size_t at = 0;
  while (width > columns && at < text.size()) {
    NextCharacter(text, &at);
    --width;
  }
  return text.substr(at);
}

// The first `columns` characters of the text.
std::string_view FirstCharacters(std::string_view text, std::size_t columns) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < columns && at < text.size(); ++n) NextCharacter(text, &at);
  return text.substr(0, at);
}

void Fill(host::Frame& f, int x, int y, int w, int h, std::uint32_t colour) {
  const int x0 = std::max(0, x);
  const int y0 = std::max(0, y);
  const int x1 = std::min(f.width, x + w);
  const int y1 = std::min(f.height, y + h);
  for (int yy = y0; yy < y1; ++yy) {
    std::fill_n(f.rgb.begin() + static_cast<std::ptrdiff_t>(yy) * f.width + x0,
                std::max(0, x1 - x0), colour);
  }
}

void Print(host::Frame& f, int x, int y, std::string_view text, std::uint32_t colour,
           int scale = kScale) {
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCharacter(text, &at);
    const host::TextGlyph* glyph = FindMenuGlyph(c);
    // A character beyond the font shows as a question mark (control characters as nothing).
    if (glyph == nullptr && c >= 0x80) glyph = FindMenuGlyph(U'?');
    if (glyph != nullptr) {
      for (int row = 0; row < kGlyph; ++row) {
        for (int bit = 0; bit < kGlyph; ++bit) {
          if (((*glyph)[row] >> (7 - bit) & 1) != 0) {
            Fill(f, x + bit * scale, y + row * scale, scale, scale, colour);
          }
        }
      }
    }
    x += kGlyph * scale;
  }
}

// The kept picture, shrunk by nearest pixels into its box, framed.
void DrawThumbnail(host::Frame& f, int x, int y, const host::Frame& picture) {
  Fill(f, x - 1, y - 1, kThumbW + 2, kThumbH + 2, kFrameColour);
  Fill(f, x, y, kThumbW, kThumbH, 0xFF000000);
  if (picture.width <= 0 || picture.height <= 0) return;
  for (int yy = 0; yy < kThumbH; ++yy) {
    for (int xx = 0; xx < kThumbW; ++xx) {
      const std::uint32_t px =
          picture.rgb[static_cast<std::size_t>(yy * picture.height / kThumbH) * picture.width +
                      xx * picture.width / kThumbW];
      f.rgb[static_cast<std::size_t>(y + yy) * f.width + x + xx] = 0xFF000000 | px;
    }
  }
}

}  // namespace

void DrawNote(host::Frame& overlay, std::string_view text) {
  overlay.width = kMenuWidth;
  overlay.height = kMenuHeight;
  overlay.rgb.assign(static_cast<std::size_t>(kMenuWidth) * kMenuHeight, 0);
  constexpr int kLine = kGlyph + 8;
  const std::size_t fits = kMenuWidth / kGlyph - 2;
  if (text.find('\n') == std::string_view::npos) {
    // A long path keeps its end, which names the folder.
    text = LastCharacters(text, fits);
    Fill(overlay, 0, kMenuHeight - kLine, kMenuWidth, kLine, kDim);
    Print(overlay, kGlyph, kMenuHeight - kLine + 4, text, kTitle, 1);
    return;
  }
  // Several lines (a build's messages): each wrapped to the width, as many as fit from the top
  // of the window down.
  std::vector<std::string_view> rows;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    do {
      rows.push_back(FirstCharacters(line, fits));
      line.remove_prefix(rows.back().size());
    } while (!line.empty());
    start = end + 1;
  }
  const std::size_t room = kMenuHeight / kLine;
  if (rows.size() > room) rows.resize(room);
  const int height = static_cast<int>(rows.size()) * kLine;
  Fill(overlay, 0, 0, kMenuWidth, height, kDim);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Print(overlay, kGlyph, static_cast<int>(i) * kLine + 4, rows[i], i == 0 ? kTitle : kText, 1);
  }
}

void DrawPromptButtons(host::Frame& overlay, const std::vector<session::PromptButton>& buttons,
                       std::string_view note) {
  if (note.empty()) {
    overlay.width = kMenuWidth;
    overlay.height = kMenuHeight;
    overlay.rgb.assign(static_cast<std::size_t>(kMenuWidth) * kMenuHeight, 0);
  } else {
    DrawNote(overlay, note);
  }
  const int y = session::kPromptStripY;
  const int h = session::kPromptStripHeight;
  for (const session::PromptButton& b : buttons) {
    Fill(overlay, b.x, y, b.width, h, kFrameColour);
    Fill(overlay, b.x + 2, y + 2, b.width - 4, h - 4, kHighlight);
    const int text_w = static_cast<int>(TextWidth(b.label)) * kCharSize;
    Print(overlay, b.x + (b.width - text_w) / 2, y + (h - kCharSize) / 2, b.label, kText);
  }
}

Menu::Menu()
    : model_(kOptions,
             static_cast<int>(launcher::GameKeys().size() + launcher::WindowKeys().size()) + 1) {}

MenuAction Menu::Apply(MenuAction action, Settings& settings) {
  if (action.kind != MenuAction::Kind::kOption) return action;
  const int step = action.step;
  switch (action.option) {
    case kVolumeItem:
      // Enter and clicks go round from 100 to 0; Left and Right stop at the ends.
      if (action.wrap && settings.volume >= 100) {
        settings.volume = 0;
      } else {
        settings.volume = std::clamp(settings.volume + step * kVolumeStep, 0, 100);
      }
      break;
    case kSoundItem:
      settings.mute = !settings.mute;
      break;
    case kScalingItem:
      settings.filter = Cycle(settings.filter, kFilters, step);
      break;
    case kTintItem:
      settings.mono_tint = Cycle(settings.mono_tint, kTints, step);
      break;
    case kHintItem:
      settings.zone_hint = !settings.zone_hint;
      break;
    default:
      return {};
  }
  return {MenuAction::Kind::kSettings};
}

void Menu::Draw(host::Frame& overlay, const Settings& settings) const {
  overlay.width = kMenuWidth;
  overlay.height = kMenuHeight;
  overlay.rgb.assign(static_cast<std::size_t>(kMenuWidth) * kMenuHeight, kDim);
  if (!model_.open()) return;
  const MenuPage page = model_.page();
  static constexpr std::array<std::string_view, 5> kTitles = {
      TrLater("Menu"), TrLater("Save in which slot?"), TrLater("Load which slot?"),
      TrLater("Options"), TrLater("Keys")};
  Print(overlay, kLeft, kTitleY, Tr(kTitles[static_cast<std::size_t>(page)]), kTitle);
  if (page == MenuPage::kKeys) {
    // The actions one cell past the widest keys of the card, in whichever language.
    std::size_t column = 0;
    for (const auto lines : {launcher::GameKeys(), launcher::WindowKeys()}) {
      for (const launcher::KeyCardLine& line : lines) {
        column = std::max(column, TextWidth(Tr(line.keys)));
      }
    }
    const int what_x = static_cast<int>(column + 1) * kCharSize;
    int y = session::MenuModel::kItemsY;
    for (const auto lines : {launcher::GameKeys(), launcher::WindowKeys()}) {
      for (const launcher::KeyCardLine& line : lines) {
        Print(overlay, 0, y, Tr(line.keys), kTitle);
        Print(overlay, what_x, y, Tr(line.what), kText);
        y += kCharSize;
      }
      y += kCharSize;
    }
  }
  for (int item = 0; item < ItemCount(); ++item) {
    const Row row = RowOf(item);
    if (item == model_.selected()) Fill(overlay, 0, row.y, kMenuWidth, row.height - 2, kHighlight);
    const std::uint32_t colour = Enabled(item) ? kText : kGreyed;
    const int text_y = row.y + (row.height - 2 - kCharSize) / 2;
    switch (page) {
      case MenuPage::kMain:
        Print(overlay, kLeft, text_y, Tr(kMainItems[static_cast<std::size_t>(item)]), colour);
        break;
      case MenuPage::kSave:
      case MenuPage::kLoad:
        if (item < static_cast<int>(model_.slots().size())) {
          const slots::SlotInfo& slot = model_.slots()[static_cast<std::size_t>(item)];
          if (slot.used) DrawThumbnail(overlay, kThumbX, row.y, slot.thumbnail);
          Print(overlay, kSlotTextX, text_y, SlotText(slot), colour);
        } else {
          Print(overlay, kSlotTextX, text_y, Tr("Back"), colour);
        }
        break;
      case MenuPage::kOptions:
        Print(overlay, kLeft, text_y, OptionText(item, settings), colour);
        break;
      case MenuPage::kKeys:
        Print(overlay, kLeft, text_y, Tr("Back"), colour);
        break;
    }
  }
  if (page == MenuPage::kMain && !model_.can_save()) {
    // Two lines under the items; the line under them is the status's.
    const std::string note = Tr("Save and load: when the game waits for a choice");
    std::vector<std::string> lines = Wrap(note, 23);
    // A translation that needs more takes the menu's whole width.
    if (lines.size() > 2) lines = Wrap(note, 38);
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
      Print(overlay, kLeft, RowOf(ItemCount()).y + 8 + static_cast<int>(i) * kCharSize, lines[i],
            kGreyed);
    }
  }
  if (page == MenuPage::kMain && !model_.status().empty()) {
    Print(overlay, kLeft, RowOf(ItemCount()).y + 8 + 3 * kCharSize, model_.status(), kTitle);
  }
}

}  // namespace pp::app
