#pragma once
// The menu's model, the same for every front end that draws one: its pages (Save and Load with
// the ten slots, each with its episode, date and kept picture; Options; the key card; Quit), what
// can be picked at the game's present wait, and what a pick asks for. It lays its items out in
// its own 640 x 480 space, takes keys and points there, and draws nothing: a front end draws it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "slots/slot_info.h"

namespace pp::session {

inline constexpr int kMenuWidth = 640;
inline constexpr int kMenuHeight = 480;

enum class MenuPage : std::uint8_t { kMain, kSave, kLoad, kOptions, kKeys };
enum class MenuKey : std::uint8_t { kUp, kDown, kLeft, kRight, kEnter, kBack };

struct MenuAction {
  // kOption: the front end changes its option `option` by `step`, going round at the end of its
  // range when `wrap`; it then says kSettings to its own caller.
  // kPlaces: the front end outlines every place a click acts on, for a moment.
  enum class Kind : std::uint8_t {
    kNone,
    kClose,
    kSave,
    kLoad,
    kQuit,
    kOption,
    kSettings,
    kPlaces
  };
  Kind kind = Kind::kNone;
  int slot = 0;
  int option = 0;
  int step = 0;
  bool wrap = false;
  friend bool operator==(const MenuAction&, const MenuAction&) = default;
};

class MenuModel {
 public:
  // `options`: how many options the front end has (a Back item follows them); `key_lines`: the
  // lines its key card takes on the Keys page, above that page's Back.
  MenuModel(int options, int key_lines) : options_(options), key_lines_(key_lines) {}

  // Opens on the main page. Save and Load can be picked only where the game's wait allows them
  // (can_save, can_load).
  void Open(std::vector<slots::SlotInfo> slots, bool can_save, bool can_load);
  // Forgets the slots too, with their pictures, until the next Open lists them again.
  void Close() {
    open_ = false;
    slots_ = {};
  }
  bool open() const { return open_; }
  MenuPage page() const { return page_; }
  int selected() const { return selected_; }
  bool can_save() const { return can_save_; }
  const std::vector<slots::SlotInfo>& slots() const { return slots_; }
  // A line the main page shows under its items (a save that failed) until set to "".
  void SetStatus(std::string status) { status_ = std::move(status); }
  const std::string& status() const { return status_; }

  MenuAction Key(MenuKey key);
  // Points in the menu's own space; a point off every item selects nothing new.
  void Hover(int x, int y);
  MenuAction Click(int x, int y);

  // The band of the menu's space an item of the current page takes, the whole width across.
  struct Row {
    int y = 0;
    int height = 0;
  };
  Row RowOf(int item) const;
  int ItemCount() const;
  bool Enabled(int item) const;

  // The main page's items.
  enum MainItem {
    kSaveItem,
    kLoadItem,
    kOptionsItem,
    kKeysItem,
    kQuitItem,
    kPlacesItem,
    kBackItem
  };
  static constexpr int kMainItems = 7;
  // Where the items start, and how high a line of the key card is.
  static constexpr int kItemsY = 48;
  static constexpr int kLineHeight = 16;

 private:
  int ItemAt(int x, int y) const;
  // Enter or a click on an item (step +1, going round at the end of a range), or Left and Right
  // on an option (step -1 or +1, stopping at the ends).
  MenuAction Activate(int item, int step, bool wrap);
  void Show(MenuPage page);

  int options_;
  int key_lines_;
  bool open_ = false;
  MenuPage page_ = MenuPage::kMain;
  int selected_ = 0;
  bool can_save_ = false;
  bool can_load_ = false;
  std::vector<slots::SlotInfo> slots_;
  std::string status_;
};

}  // namespace pp::session
