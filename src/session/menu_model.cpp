/*
 * Keeps the menu's page and selection and turns keys and points into a MenuAction for the caller
 * to carry out. Open and page changes go through Show, which picks the first selectable item;
 * Enter, Left, Right and clicks end in Activate. Layout, item count and greying all follow the
 * current page, so drawing and hit-testing agree through RowOf. A pick that leaves the menu closes
 * it first, while an option change keeps it open.
 */
#include "session/menu_model.h"

#include <utility>

namespace pp::session {
namespace {

constexpr int kItemHeight = 40;
// Ten slots and Back at 38 each, from y 48, end at 466, inside the menu's 480; at 40 they would
// end at 488.
constexpr int kSlotHeight = 38;

}  // namespace

void MenuModel::Open(std::vector<slots::SlotInfo> slots, bool can_save, bool can_load) {
  slots_ = std::move(slots);
  can_save_ = can_save;
  // A load is offered only where a save is too.
  can_load_ = can_save && can_load;
  open_ = true;
  // Comes last, because Show reads the two permissions through Enabled to place the selection.
  Show(MenuPage::kMain);
}

// With saving and loading both off, the main page starts on Options, item 2. The search stops at
// the last item, so a Load page of empty slots starts on Back.
void MenuModel::Show(MenuPage page) {
  page_ = page;
  selected_ = 0;
  while (selected_ < ItemCount() - 1 && !Enabled(selected_)) ++selected_;
}

int MenuModel::ItemCount() const {
  switch (page_) {
    case MenuPage::kMain:
      return kMainItems;
    case MenuPage::kSave:
    case MenuPage::kLoad:
      return static_cast<int>(slots_.size()) + 1;
    case MenuPage::kOptions:
      return options_ + 1;
    case MenuPage::kKeys:
      return 1;
  }
  return 0;
}

bool MenuModel::Enabled(int item) const {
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

MenuModel::Row MenuModel::RowOf(int item) const {
  // The page's single Back sits 8 below the key card: 10 card lines put it at 48 + 160 + 8 = 216.
  if (page_ == MenuPage::kKeys) return {kItemsY + key_lines_ * kLineHeight + 8, kItemHeight};
  const int height =
      page_ == MenuPage::kSave || page_ == MenuPage::kLoad ? kSlotHeight : kItemHeight;
  return {kItemsY + item * height, height};
}

// Rows include their top edge but not their bottom one: on the main page y 128 belongs to item 2,
// not item 1. Greyed items are found too, so callers check Enabled.
int MenuModel::ItemAt(int x, int y) const {
  if (x < 0 || x >= kMenuWidth) return -1;
  for (int item = 0; item < ItemCount(); ++item) {
    const Row row = RowOf(item);
    if (y >= row.y && y < row.y + row.height) return item;
  }
  return -1;
}

MenuAction MenuModel::Key(MenuKey key) {
  if (!open_) return {};
  const int n = ItemCount();
  switch (key) {
    case MenuKey::kUp:
    case MenuKey::kDown: {
      const int step = key == MenuKey::kUp ? -1 : 1;
      // Greyed items are stepped over.
      for (int k = 1; k < n; ++k) {
        // Adding n keeps the remainder from going negative: up from item 0 of 7 gives -1, then 6.
        // As k stays below n, the selection stays put when no other item is enabled.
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
      // Back, the item behind the last option, has no value to step.
      if (page_ != MenuPage::kOptions || selected_ == options_) return {};
      return Activate(selected_, key == MenuKey::kLeft ? -1 : 1, false);
    case MenuKey::kEnter:
      return Activate(selected_, 1, true);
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

void MenuModel::Hover(int x, int y) {
  if (!open_) return;
  const int item = ItemAt(x, y);
  if (item >= 0 && Enabled(item)) selected_ = item;
}

MenuAction MenuModel::Click(int x, int y) {
  if (!open_) return {};
  const int item = ItemAt(x, y);
  if (item < 0) return {};
  selected_ = item;
  // A click can select a greyed item, but Activate then does nothing with it.
  return Activate(item, 1, true);
}

MenuAction MenuModel::Activate(int item, int step, bool wrap) {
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
        case kPlacesItem:
          Close();
          return {MenuAction::Kind::kPlaces};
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
        // Copied before Close, which empties the slot list. The action carries the slot's own
        // number, not its row.
        const MenuAction picked{
            page_ == MenuPage::kSave ? MenuAction::Kind::kSave : MenuAction::Kind::kLoad,
            slots_[item].slot};
        Close();
        return picked;
      }
    case MenuPage::kOptions:
      if (item >= options_) {
        Show(MenuPage::kMain);
        return {};
      }
      return {MenuAction::Kind::kOption, 0, item, step, wrap};
    case MenuPage::kKeys:
      Show(MenuPage::kMain);
      return {};
  }
  return {};
}

}  // namespace pp::session
