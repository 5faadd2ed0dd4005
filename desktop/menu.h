#pragma once
// The window's menu (F5): the session's menu model (session/menu_model.h) with the window's
// options, drawn over the picture, never into video memory; what it picks reaches the game only
// as the game's own keys, sent by the session. It knows no SDL: it takes keys and points in its
// own 640 x 480 space and draws into a frame with an alpha byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/window_settings.h"
#include "host/scan_out.h"
#include "session/menu_model.h"
#include "session/prompt_buttons.h"
#include "slots/slot_info.h"

namespace pp::app {

using session::kMenuHeight;
using session::kMenuWidth;
using MenuPage = session::MenuPage;
using MenuKey = session::MenuKey;
using MenuAction = session::MenuAction;

// A line of text at the bottom of an otherwise clear overlay (a screenshot's folder, say), in
// characters small enough for a path: 80 to the width. Text of several lines (a build's
// messages) is wrapped and shown from the top down instead.
void DrawNote(host::Frame& overlay, std::string_view text);

// The buttons of the game's prompt (its slot digits, Yes and No) over a clear overlay, with a
// note below them when there is one.
void DrawPromptButtons(host::Frame& overlay, const std::vector<session::PromptButton>& buttons,
                       std::string_view note);

// The session's menu model with the desktop's options (the settings) and its drawing.
class Menu {
 public:
  Menu();
  void Open(std::vector<slots::SlotInfo> slots, bool can_save, bool can_load) {
    model_.Open(std::move(slots), can_save, can_load);
  }
  void Close() { model_.Close(); }
  bool open() const { return model_.open(); }
  MenuPage page() const { return model_.page(); }
  int selected() const { return model_.selected(); }
  void SetStatus(std::string status) { model_.SetStatus(std::move(status)); }
  // Why Save or Load is greyed, shown under the main page's items; "" when neither is.
  void SetReason(std::string reason) { reason_ = std::move(reason); }

  // Options change `settings` and say so with kSettings.
  MenuAction Key(MenuKey key, Settings& settings) { return Apply(model_.Key(key), settings); }
  void Hover(int x, int y) { model_.Hover(x, y); }
  MenuAction Click(int x, int y, Settings& settings) { return Apply(model_.Click(x, y), settings); }

  // The menu over a dimmed screen: kMenuWidth x kMenuHeight, 0xAARRGGBB.
  void Draw(host::Frame& overlay, const Settings& settings) const;

  using Row = session::MenuModel::Row;
  Row RowOf(int item) const { return model_.RowOf(item); }
  int ItemCount() const { return model_.ItemCount(); }
  bool Enabled(int item) const { return model_.Enabled(item); }

 private:
  // An option's change made to the settings, told as kSettings.
  static MenuAction Apply(MenuAction action, Settings& settings);
  session::MenuModel model_;
  std::string reason_;
};

}  // namespace pp::app
