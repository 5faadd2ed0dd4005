#include "desktop/menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_font.h"
#include "launcher/key_card.h"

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
constexpr int kItemsY = 48;
constexpr int kItemHeight = 40;
constexpr int kSlotHeight = 38;
constexpr int kLeft = 32;
constexpr int kThumbX = 16;
constexpr int kThumbW = 48;
constexpr int kThumbH = 36;
constexpr int kSlotTextX = 80;

constexpr std::array<std::string_view, 6> kMainItems = {"Save", "Load", "Options",
                                                        "Keys", "Quit", "Back to the game"};
enum MainItem { kSaveItem, kLoadItem, kOptionsItem, kKeysItem, kQuitItem, kBackItem };
enum OptionItem { kVolumeItem, kSoundItem, kScalingItem, kTintItem, kHintItem, kOptionsBack };
constexpr int kOptionItems = 6;
constexpr int kVolumeStep = 10;

template <typename T, std::size_t N>
T Cycle(T value, const std::array<T, N>& all, int step) {
  const auto at = static_cast<int>(std::find(all.begin(), all.end(), value) - all.begin());
  const int n = static_cast<int>(N);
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
    default:
      return "Back";
  }
}

std::string SlotText(const slots::SlotInfo& slot) {
  std::string text = std::to_string(slot.slot) + "  ";
  if (!slot.used) return text + "empty";
  text += "Episode " + std::to_string(slot.episode);
  if (!slot.saved_at.empty()) text += "  " + slot.saved_at;
  return text;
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
  for (char c : text) {
    if (const host::TextGlyph* glyph = host::FindTextGlyph(static_cast<std::uint8_t>(c))) {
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
    if (text.size() > fits) text = text.substr(text.size() - fits);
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
      rows.push_back(line.substr(0, fits));
      line.remove_prefix(std::min(line.size(), fits));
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

void Menu::Open(std::vector<slots::SlotInfo> slots, bool can_save, bool can_load) {
  slots_ = std::move(slots);
  can_save_ = can_save;
  can_load_ = can_save && can_load;
  open_ = true;
  Show(MenuPage::kMain);
}

void Menu::Show(MenuPage page) {
  page_ = page;
  selected_ = 0;
  while (selected_ < ItemCount() - 1 && !Enabled(selected_)) ++selected_;
}

int Menu::ItemCount() const {
  switch (page_) {
    case MenuPage::kMain:
      return static_cast<int>(kMainItems.size());
    case MenuPage::kSave:
    case MenuPage::kLoad:
      return static_cast<int>(slots_.size()) + 1;
    case MenuPage::kOptions:
      return kOptionItems;
    case MenuPage::kKeys:
      return 1;
  }
  return 0;
}

bool Menu::Enabled(int item) const {
  switch (page_) {
    case MenuPage::kMain:
      if (item == kSaveItem) return can_save_;
      if (item == kLoadItem) return can_load_;
      return true;
    case MenuPage::kLoad:
      // An empty slot has nothing to load; the game would only show its disk error.
      return item >= static_cast<int>(slots_.size()) || slots_[item].used;
    default:
      return true;
  }
}

Menu::Row Menu::RowOf(int item) const {
  if (page_ == MenuPage::kKeys) {
    const int lines =
        static_cast<int>(launcher::GameKeys().size() + launcher::WindowKeys().size()) + 1;
    return {kItemsY + lines * kCharSize + 8, kItemHeight};
  }
  const int height =
      page_ == MenuPage::kSave || page_ == MenuPage::kLoad ? kSlotHeight : kItemHeight;
  return {kItemsY + item * height, height};
}

int Menu::ItemAt(int x, int y) const {
  if (x < 0 || x >= kMenuWidth) return -1;
  for (int item = 0; item < ItemCount(); ++item) {
    const Row row = RowOf(item);
    if (y >= row.y && y < row.y + row.height) return item;
  }
  return -1;
}

MenuAction Menu::Key(MenuKey key, Settings& settings) {
  if (!open_) return {};
  const int n = ItemCount();
  switch (key) {
    case MenuKey::kUp:
    case MenuKey::kDown: {
      const int step = key == MenuKey::kUp ? -1 : 1;
      // Greyed items are stepped over.
      for (int k = 1; k < n; ++k) {
        const int item = ((selected_ + step * k) % n + n) % n;
        if (Enabled(item)) {
          selected_ = item;
          break;
        }
      }
      return {};
    }
    case MenuKey::kLeft:
    case MenuKey::kRight:
      if (page_ != MenuPage::kOptions || selected_ == kOptionsBack) return {};
      return Activate(selected_, settings, key == MenuKey::kLeft ? -1 : 1, false);
    case MenuKey::kEnter:
      return Activate(selected_, settings, 1, true);
    case MenuKey::kBack:
      if (page_ == MenuPage::kMain) {
        Close();
        return {MenuAction::Kind::kClose};
      }
      Show(MenuPage::kMain);
      return {};
  }
  return {};
}

void Menu::Hover(int x, int y) {
  if (!open_) return;
  const int item = ItemAt(x, y);
  if (item >= 0 && Enabled(item)) selected_ = item;
}

MenuAction Menu::Click(int x, int y, Settings& settings) {
  if (!open_) return {};
  const int item = ItemAt(x, y);
  if (item < 0) return {};
  selected_ = item;
  return Activate(item, settings, 1, true);
}

MenuAction Menu::Activate(int item, Settings& settings, int step, bool wrap) {
  if (!Enabled(item)) return {};
  switch (page_) {
    case MenuPage::kMain:
      switch (item) {
        case kSaveItem:
          Show(MenuPage::kSave);
          return {};
        case kLoadItem:
          Show(MenuPage::kLoad);
          return {};
        case kOptionsItem:
          Show(MenuPage::kOptions);
          return {};
        case kKeysItem:
          Show(MenuPage::kKeys);
          return {};
        case kQuitItem:
          Close();
          return {MenuAction::Kind::kQuit};
        default:
          Close();
          return {MenuAction::Kind::kClose};
      }
    case MenuPage::kSave:
    case MenuPage::kLoad:
      if (item >= static_cast<int>(slots_.size())) {
        Show(MenuPage::kMain);
        return {};
      }
      {
        const MenuAction picked{
            page_ == MenuPage::kSave ? MenuAction::Kind::kSave : MenuAction::Kind::kLoad,
            slots_[item].slot};
        Close();
        return picked;
      }
    case MenuPage::kOptions:
      switch (item) {
        case kVolumeItem:
          // Enter and clicks go round from 100 to 0; Left and Right stop at the ends.
          if (wrap && settings.volume >= 100) {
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
          Show(MenuPage::kMain);
          return {};
      }
      return {MenuAction::Kind::kSettings};
    case MenuPage::kKeys:
      Show(MenuPage::kMain);
      return {};
  }
  return {};
}

void Menu::Draw(host::Frame& overlay, const Settings& settings) const {
  overlay.width = kMenuWidth;
  overlay.height = kMenuHeight;
  overlay.rgb.assign(static_cast<std::size_t>(kMenuWidth) * kMenuHeight, kDim);
  if (!open_) return;
  static constexpr std::array<std::string_view, 5> kTitles = {
      "Menu", "Save in which slot?", "Load which slot?", "Options", "Keys"};
  Print(overlay, kLeft, kTitleY, kTitles[static_cast<std::size_t>(page_)], kTitle);
  if (page_ == MenuPage::kKeys) {
    int y = kItemsY;
    for (const auto lines : {launcher::GameKeys(), launcher::WindowKeys()}) {
      for (const launcher::KeyCardLine& line : lines) {
        Print(overlay, 0, y, line.keys, kTitle);
        Print(overlay, 14 * kCharSize, y, line.what, kText);
        y += kCharSize;
      }
      y += kCharSize;
    }
  }
  for (int item = 0; item < ItemCount(); ++item) {
    const Row row = RowOf(item);
    if (item == selected_) Fill(overlay, 0, row.y, kMenuWidth, row.height - 2, kHighlight);
    const std::uint32_t colour = Enabled(item) ? kText : kGreyed;
    const int text_y = row.y + (row.height - 2 - kCharSize) / 2;
    switch (page_) {
      case MenuPage::kMain:
        Print(overlay, kLeft, text_y, kMainItems[static_cast<std::size_t>(item)], colour);
        break;
      case MenuPage::kSave:
      case MenuPage::kLoad:
        if (item < static_cast<int>(slots_.size())) {
          const slots::SlotInfo& slot = slots_[static_cast<std::size_t>(item)];
          if (slot.used) DrawThumbnail(overlay, kThumbX, row.y, slot.thumbnail);
          Print(overlay, kSlotTextX, text_y, SlotText(slot), colour);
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
  if (page_ == MenuPage::kMain && !can_save_) {
    Print(overlay, kLeft, RowOf(ItemCount()).y + 8, "Save and load: when the", kGreyed);
    Print(overlay, kLeft, RowOf(ItemCount()).y + 8 + kCharSize, "game waits for a choice", kGreyed);
  }
}

}  // namespace pp::app
