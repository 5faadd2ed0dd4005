#pragma once
// The window's menu (F5): Save and Load with the ten slots, Options, the key card, Quit. The
// host draws it over the picture, never into video memory; what it picks reaches the game only as
// the game's own keys, sent by the host. The menu knows no SDL: it takes keys and points in its
// own 640 x 480 space and draws into a frame with an alpha byte.
#include <cstdint>
#include <string_view>
#include <vector>

#include "desktop/window_settings.h"
#include "host/scan_out.h"
#include "slots/slot_info.h"

namespace pp::app {

inline constexpr int kMenuWidth = 640;
inline constexpr int kMenuHeight = 480;

enum class MenuPage : std::uint8_t { kMain, kSave, kLoad, kOptions, kKeys };
enum class MenuKey : std::uint8_t { kUp, kDown, kLeft, kRight, kEnter, kBack };

struct MenuAction {
  enum class Kind : std::uint8_t { kNone, kClose, kSave, kLoad, kQuit, kSettings };
  Kind kind = Kind::kNone;
  int slot = 0;
  friend bool operator==(const MenuAction&, const MenuAction&) = default;
};

// A line of text at the bottom of an otherwise clear overlay (a screenshot's folder, say), in
// characters small enough for a path: 80 to the width. Text of several lines (a build's
// messages) is wrapped and shown from the top down instead.
void DrawNote(host::Frame& overlay, std::string_view text);

class Menu {
 public:
  // Opens on the main page. Save and Load can be picked only while the game waits for a command
  // (can_save), Load only where the game allows it (can_load).
  void Open(std::vector<slots::SlotInfo> slots, bool can_save, bool can_load);
  // Forgets the slots too, with their pictures, until the next Open lists them again.
  void Close() {
    open_ = false;
    slots_ = {};
  }
  bool open() const { return open_; }
  MenuPage page() const { return page_; }
  int selected() const { return selected_; }

  // Options change `settings` and say so with kSettings.
  MenuAction Key(MenuKey key, Settings& settings);
  // Points in the menu's own space; a point off every item selects nothing new.
  void Hover(int x, int y);
  MenuAction Click(int x, int y, Settings& settings);

  // The menu over a dimmed screen: kMenuWidth x kMenuHeight, 0xAARRGGBB.
  void Draw(host::Frame& overlay, const Settings& settings) const;

  // The band of the menu's space an item of the current page takes, the whole width across.
  struct Row {
    int y = 0;
    int height = 0;
  };
  Row RowOf(int item) const;
  int ItemCount() const;
  bool Enabled(int item) const;

 private:
  int ItemAt(int x, int y) const;
  // Enter or a click on an item (step +1, going round at the end of a range), or Left and Right
  // on an option (step -1 or +1, stopping at the ends).
  MenuAction Activate(int item, Settings& settings, int step, bool wrap);
  void Show(MenuPage page);

  bool open_ = false;
  MenuPage page_ = MenuPage::kMain;
  int selected_ = 0;
  bool can_save_ = false;
  bool can_load_ = false;
  std::vector<slots::SlotInfo> slots_;
};

}  // namespace pp::app
