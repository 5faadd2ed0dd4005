/*
 * Paints the window's menu, notes and prompt buttons into an overlay with an alpha byte, and turns
 * option picks into settings changes. The model holds the page, the selection and the row
 * positions; Draw asks it for each and paints back to front, so highlights lie under their text.
 * Keys and clicks go through the model first, then through Apply, which handles option actions and
 * hands the others back unchanged. The option numbers are shared by the model, Apply and
 * OptionText, so the three must agree.
 */
#include "desktop/menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/overlay_paint.h"
#include "launcher/key_card.h"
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

constexpr int kScale = 2;  // 16 x 16 characters: 40 to a line
constexpr int kCharSize = kGlyph * kScale;
constexpr int kTitleY = 12;
constexpr int kLeft = 32;
constexpr int kThumbX = 16;
constexpr int kThumbW = 48;
constexpr int kThumbH = 36;
constexpr int kSlotTextX = 80;
// The selected slot's picture beside the list, at 4:3.
constexpr int kPreviewX = 320;
constexpr int kPreviewY = 64;
// 304 x 228 is 4:3, and 320 + 304 = 624 leaves 16 pixels to the overlay's right edge.
constexpr int kPreviewW = 304;
constexpr int kPreviewH = 228;

// Indexed by the main page's item number, so the order here must follow the model's.
constexpr std::array<std::string_view, session::MenuModel::kMainItems> kMainItems = {
    "Save", "Load", "Options", "Keys", "Quit", "Show the places", "Back to the game"};
// These values arrive as action.option. A new option goes before kOptions, which is the count
// given to the model, and needs a case in both OptionText and Apply; numbers from kOptions on read
// as "Back".
enum OptionItem {
  kVolumeItem,
  kSoundItem,
  kScalingItem,
  kTintItem,
  kHintItem,
  kPointerItem,
  kCrtItem,
  kOptions
};
constexpr int kVolumeStep = 10;

template <typename T, std::size_t N>
T Cycle(T value, const std::array<T, N>& all, int step) {
  const auto at = static_cast<int>(std::find(all.begin(), all.end(), value) - all.begin());
  const int n = static_cast<int>(N);
  // The second modulo keeps a step back in range: from position 0 of 3 with step -1, -1 % 3 is -1
  // in C++, then (-1 + 3) % 3 gives 2, the last entry.
  return all[static_cast<std::size_t>(((at + step) % n + n) % n)];
}

constexpr std::array<Filter, 3> kFilters = {Filter::kSharp, Filter::kNearest, Filter::kSmooth};
constexpr std::array<MonoTint, 3> kTints = {MonoTint::kWhite, MonoTint::kGreen, MonoTint::kAmber};

std::string OptionText(int item, const Settings& s) {
  switch (item) {
    case kVolumeItem:
      return "Volume     " + std::to_string(s.volume) + "%";
    case kSoundItem:
      return std::string("Sound      ") + (s.mute ? "off" : "on");
    case kScalingItem:
      return "Scaling    " + std::string(FilterName(s.filter));
    case kTintItem:
      return "Tint       " + std::string(MonoTintName(s.mono_tint));
    case kHintItem:
      return std::string("Zone hint  ") + (s.zone_hint ? "on" : "off");
    case kPointerItem:
      return s.game_pointer ? Tr("Pointer    the game's") : Tr("Pointer    outlined");
    case kCrtItem:
      return s.crt ? Tr("CRT look   on") : Tr("CRT look   off");
    default:
      return "Back";
  }
}

std::string SlotText(const slots::SlotInfo& slot) {
  std::string text = std::to_string(slot.slot) + "  ";
  if (!slot.used) return text + "empty";
  return text + "Episode " + std::to_string(slot.episode);
}

// The kept picture, scaled by nearest pixels into its w x h box, framed.
void DrawThumbnail(host::Frame& f, int x, int y, int w, int h, const host::Frame& picture) {
  Fill(f, x - 1, y - 1, w + 2, h + 2, kFrameColour);
  // The black box is what stays when there is no picture to scale.
  Fill(f, x, y, w, h, 0xFF000000);
  if (picture.width <= 0 || picture.height <= 0) return;
  // The loops clip at the right and bottom edges only, so x and y must not be negative.
  for (int yy = 0; yy < h && y + yy < f.height; ++yy) {
    for (int xx = 0; xx < w && x + xx < f.width; ++xx) {
      const std::uint32_t px =
          picture.rgb[static_cast<std::size_t>(yy * picture.height / h) * picture.width +
                      xx * picture.width / w];
      // Alpha is forced opaque, so the result doesn't depend on the kept pixel's top byte.
      f.rgb[static_cast<std::size_t>(y + yy) * f.width + x + xx] = 0xFF000000 | px;
    }
  }
}

}  // namespace

void DrawNote(host::Frame& overlay, std::string_view text) {
  ClearOverlay(overlay);
  constexpr int kLine = kGlyph + 8;
  // 640 / 8 - 2 = 78 characters, which leaves a margin of one character on each side.
  const std::size_t fits = kMenuWidth / kGlyph - 2;
  if (text.find('\n') == std::string_view::npos) {
    // A long path keeps its end, which names the folder.
    if (text.size() > fits) text = text.substr(text.size() - fits);
    Fill(overlay, 0, kMenuHeight - kLine, kMenuWidth, kLine, kDim);
    Print(overlay, kGlyph, kMenuHeight - kLine + 4, text, kTitle, 1);
    return;
  }
  // Several lines (a build's messages): each wrapped to the width, as many as fit from the top
  // of the window down.
  std::vector<std::string_view> rows;
  // The <= lets text that ends in a newline give one last empty row; the loop ends once start
  // passes the size.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // The body runs at least once, so an empty line still takes a row. A line of 160 characters
    // becomes rows of 78, 78 and 4.
    do {
      rows.push_back(line.substr(0, fits));
      line.remove_prefix(std::min(line.size(), fits));
    } while (!line.empty());
    start = end + 1;
  }
  // 480 / 16 = 30 rows; those after them are dropped, so the first messages are the ones kept.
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
  // Either branch clears the overlay, DrawNote doing it itself, so this has to come before any
  // button is painted.
  if (note.empty()) {
    ClearOverlay(overlay);
  } else {
    DrawNote(overlay, note);
  }
  constexpr int kLine = kGlyph + 8;
  for (const session::PromptButton& b : buttons) {
    const int text_w = static_cast<int>(b.label.size()) * kCharSize;
    if (b.whole_picture) {
      // The picture stays in sight: the label is a line at its foot, above a one-line note.
      const bool note_below = !note.empty() && note.find('\n') == std::string_view::npos;
      // With a one-line note the label starts at 480 - 32 = 448, just above it; otherwise at 464.
      // A note of several lines is drawn from the top, so it doesn't move the label.
      const int y = kMenuHeight - (note_below ? 2 : 1) * kLine;
      const int w = static_cast<int>(b.label.size()) * kGlyph;
      Fill(overlay, (kMenuWidth - w) / 2 - kGlyph, y, w + 2 * kGlyph, kLine, kDim);
      Print(overlay, (kMenuWidth - w) / 2, y + 4, b.label, kTitle, 1);
      continue;
    }
    Fill(overlay, b.x, b.y, b.width, b.height, kFrameColour);
    // Painted over the first fill, this leaves a two-pixel border.
    Fill(overlay, b.x + 2, b.y + 2, b.width - 4, b.height - 4, kHighlight);
    Print(overlay, b.x + (b.width - text_w) / 2, b.y + (b.height - kCharSize) / 2, b.label, kText);
  }
}

// The second argument counts the lines of the Keys page: both lists, plus one for the blank line
// Draw leaves between them.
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
        // Clamping means 95 goes up to 100, not 105; with wrap set, the next step then gives 0.
        settings.volume = std::clamp(settings.volume + step * kVolumeStep, 0, 100);
      }
      break;
    case kSoundItem:
      // The switches with two states ignore the step, so going either way flips them.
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
    case kPointerItem:
      settings.game_pointer = !settings.game_pointer;
      break;
    case kCrtItem:
      settings.crt = !settings.crt;
      break;
    default:
      // A number without a case changes no setting and returns a default action instead of
      // kSettings.
      return {};
  }
  return {MenuAction::Kind::kSettings};
}

void Menu::Draw(host::Frame& overlay, const Settings& settings) const {
  overlay.width = kMenuWidth;
  overlay.height = kMenuHeight;
  // Refilling every pixel wipes the previous drawing; a closed menu returns with just this dim
  // layer.
  overlay.rgb.assign(static_cast<std::size_t>(kMenuWidth) * kMenuHeight, kDim);
  if (!model_.open()) return;
  const MenuPage page = model_.page();
  // Indexed by the MenuPage value, so the titles must stay in the enum's order.
  static constexpr std::array<std::string_view, 5> kTitles = {
      "Menu", "Save in which slot?", "Load which slot?", "Options", "Keys"};
  Print(overlay, kLeft, kTitleY, kTitles[static_cast<std::size_t>(page)], kTitle);
  if (page == MenuPage::kKeys) {
    int y = session::MenuModel::kItemsY;
    for (const auto lines : {launcher::GameKeys(), launcher::WindowKeys()}) {
      for (const launcher::KeyCardLine& line : lines) {
        // Inside the picture's edges: 14 columns of keys, then up to 25 of what they do.
        Print(overlay, kGlyph, y, line.keys, kTitle);
        // The second column starts at 8 + 14 * 16 = 232, so 25 characters of 16 pixels end at 632.
        Print(overlay, kGlyph + 14 * kCharSize, y, line.what, kText);
        y += kCharSize;
      }
      y += kCharSize;
    }
  }
  for (int item = 0; item < ItemCount(); ++item) {
    const Row row = RowOf(item);
    // Two pixels less than the row's height leave a gap between rows; text_y centres on the same
    // reduced height.
    if (item == model_.selected()) Fill(overlay, 0, row.y, kMenuWidth, row.height - 2, kHighlight);
    const std::uint32_t colour = Enabled(item) ? kText : kGreyed;
    const int text_y = row.y + (row.height - 2 - kCharSize) / 2;
    switch (page) {
      case MenuPage::kMain:
        Print(overlay, kLeft, text_y, kMainItems[static_cast<std::size_t>(item)], colour);
        break;
      case MenuPage::kSave:
      case MenuPage::kLoad:
        // The test also guards the index: an item past the last slot is the "Back" row.
        if (item < static_cast<int>(model_.slots().size())) {
          const slots::SlotInfo& slot = model_.slots()[static_cast<std::size_t>(item)];
          if (slot.used) DrawThumbnail(overlay, kThumbX, row.y, kThumbW, kThumbH, slot.thumbnail);
          // The slot and its episode, the date under them in the small font.
          Print(overlay, kSlotTextX, row.y + 2, SlotText(slot), colour);
          if (slot.used) Print(overlay, kSlotTextX, row.y + 22, slot.saved_at, colour, 1);
        } else {
          Print(overlay, kSlotTextX, text_y, "Back", colour);
        }
        break;
      case MenuPage::kOptions:
        Print(overlay, kLeft, text_y, OptionText(item, settings), colour);
        break;
      case MenuPage::kKeys:
        Print(overlay, kLeft, text_y, "Back", colour);
        break;
    }
  }
  // The selected slot's kept picture, large, beside the list.
  if ((page == MenuPage::kSave || page == MenuPage::kLoad) &&
      model_.selected() < static_cast<int>(model_.slots().size())) {
    const slots::SlotInfo& slot = model_.slots()[static_cast<std::size_t>(model_.selected())];
    // A used slot without a picture gets no large preview, though its row still shows the small
    // black box.
    if (slot.used && slot.thumbnail.width > 0) {
      DrawThumbnail(overlay, kPreviewX, kPreviewY, kPreviewW, kPreviewH, slot.thumbnail);
    }
  }
  // RowOf is asked for the row one past the last item, to find the space under the list.
  if (page == MenuPage::kMain && !reason_.empty()) {
    // In the small font, which fits a reason on a line.
    Print(overlay, kLeft, RowOf(ItemCount()).y + 8, reason_, kTitle, 1);
  }
  if (page == MenuPage::kMain && !model_.status().empty()) {
    // 3 * 16 = 48 pixels below the reason's line, so both can show at once.
    Print(overlay, kLeft, RowOf(ItemCount()).y + 8 + 3 * kCharSize, model_.status(), kTitle);
  }
}

}  // namespace pp::app
