// The window's menu: what can be picked when, what a pick asks the host to do, and what it draws.
#include "desktop/menu.h"

#include <gtest/gtest.h>

namespace pp::app {
namespace {

using Kind = MenuAction::Kind;

std::vector<slots::SlotInfo> Slots() {
  std::vector<slots::SlotInfo> slots(slots::kSlots);
  for (int k = 0; k < slots::kSlots; ++k) slots[k].slot = k;
  slots[3].used = true;
  slots[3].episode = 2;
  slots[3].saved_at = "2026-12-25 06:30";
  slots[3].thumbnail = host::Frame{slots::kThumbnailWidth, slots::kThumbnailHeight,
                                   std::vector<std::uint32_t>(160 * 120, 0x00AA00)};
  slots[7].used = true;
  slots[7].episode = 5;
  return slots;
}

TEST(MenuTest, SaveAndLoadOnlyWhileTheGameWaitsForACommand) {
  Settings settings;
  Menu menu;
  // In a prompt: Save and Load are greyed, and the selection starts past them.
  menu.Open(Slots(), false, false);
  EXPECT_FALSE(menu.Enabled(0));
  EXPECT_FALSE(menu.Enabled(1));
  EXPECT_EQ(menu.selected(), 2);
  menu.Key(MenuKey::kUp, settings);
  // Round past the greyed ones to the last item.
  EXPECT_EQ(menu.selected(), session::MenuModel::kBackItem);
  EXPECT_EQ(menu.Click(100, menu.RowOf(0).y + 5, settings), MenuAction{});
  EXPECT_EQ(menu.page(), MenuPage::kMain);

  // In a choice dialogue: saving, not loading.
  menu.Open(Slots(), true, false);
  EXPECT_TRUE(menu.Enabled(0));
  EXPECT_FALSE(menu.Enabled(1));

  // Waiting for a command: Load lists the used slots only.
  menu.Open(Slots(), true, true);
  menu.Key(MenuKey::kDown, settings);
  EXPECT_EQ(menu.Key(MenuKey::kEnter, settings), MenuAction{});
  ASSERT_EQ(menu.page(), MenuPage::kLoad);
  EXPECT_EQ(menu.selected(), 3);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(menu.Enabled(k), k == 3 || k == 7) << k;
  menu.Key(MenuKey::kDown, settings);
  EXPECT_EQ(menu.selected(), 7);
  EXPECT_EQ(menu.Key(MenuKey::kEnter, settings), (MenuAction{Kind::kLoad, 7}));
  EXPECT_FALSE(menu.open());
}

TEST(MenuTest, PicksByKeysAndByTheMouse) {
  Settings settings;
  Menu menu;
  menu.Open(Slots(), true, true);
  // A click on Save, then on the empty slot 0.
  EXPECT_EQ(menu.Click(300, menu.RowOf(0).y + 1, settings), MenuAction{});
  ASSERT_EQ(menu.page(), MenuPage::kSave);
  EXPECT_TRUE(menu.Enabled(0));
  menu.Hover(300, menu.RowOf(4).y + 10);
  EXPECT_EQ(menu.selected(), 4);
  EXPECT_EQ(menu.Click(300, menu.RowOf(0).y + menu.RowOf(0).height - 1, settings),
            (MenuAction{Kind::kSave, 0}));
  EXPECT_FALSE(menu.open());

  // Esc goes back a page, then closes; the last row of a slot page goes back too.
  menu.Open(Slots(), true, true);
  menu.Key(MenuKey::kEnter, settings);
  EXPECT_EQ(menu.Click(10, menu.RowOf(10).y + 3, settings), MenuAction{});
  EXPECT_EQ(menu.page(), MenuPage::kMain);
  menu.Key(MenuKey::kEnter, settings);
  EXPECT_EQ(menu.Key(MenuKey::kBack, settings), MenuAction{});
  EXPECT_EQ(menu.Key(MenuKey::kBack, settings), MenuAction{Kind::kClose});
  EXPECT_FALSE(menu.open());

  menu.Open(Slots(), false, false);
  EXPECT_EQ(menu.Click(10, menu.RowOf(4).y, settings), MenuAction{Kind::kQuit});
  menu.Open(Slots(), false, false);
  EXPECT_EQ(menu.Click(10, -1, settings), MenuAction{});
  EXPECT_EQ(menu.Click(10, menu.RowOf(session::MenuModel::kPlacesItem).y, settings),
            MenuAction{Kind::kPlaces});
  menu.Open(Slots(), false, false);
  EXPECT_EQ(menu.Click(10, menu.RowOf(session::MenuModel::kBackItem).y, settings),
            MenuAction{Kind::kClose});
}

TEST(MenuTest, OptionsChangeTheSettings) {
  Settings settings;
  settings.volume = 90;
  Menu menu;
  menu.Open(Slots(), true, true);
  menu.Click(10, menu.RowOf(2).y, settings);
  ASSERT_EQ(menu.page(), MenuPage::kOptions);
  const MenuAction changed{Kind::kSettings};
  // Volume: Enter goes round, Left and Right stop at the ends.
  EXPECT_EQ(menu.Key(MenuKey::kEnter, settings), changed);
  EXPECT_EQ(settings.volume, 100);
  EXPECT_EQ(menu.Key(MenuKey::kRight, settings), changed);
  EXPECT_EQ(settings.volume, 100);
  EXPECT_EQ(menu.Key(MenuKey::kEnter, settings), changed);
  EXPECT_EQ(settings.volume, 0);
  menu.Key(MenuKey::kLeft, settings);
  EXPECT_EQ(settings.volume, 0);
  menu.Key(MenuKey::kRight, settings);
  EXPECT_EQ(settings.volume, 10);

  menu.Key(MenuKey::kDown, settings);
  menu.Key(MenuKey::kEnter, settings);
  EXPECT_TRUE(settings.mute);
  menu.Key(MenuKey::kDown, settings);
  menu.Key(MenuKey::kEnter, settings);
  EXPECT_EQ(settings.filter, Filter::kNearest);
  menu.Key(MenuKey::kLeft, settings);
  menu.Key(MenuKey::kLeft, settings);
  EXPECT_EQ(settings.filter, Filter::kSmooth);
  menu.Key(MenuKey::kDown, settings);
  menu.Key(MenuKey::kLeft, settings);
  EXPECT_EQ(settings.mono_tint, MonoTint::kAmber);
  menu.Key(MenuKey::kDown, settings);
  EXPECT_TRUE(settings.zone_hint);
  menu.Key(MenuKey::kEnter, settings);
  EXPECT_FALSE(settings.zone_hint);
  menu.Key(MenuKey::kDown, settings);
  menu.Key(MenuKey::kEnter, settings);
  EXPECT_TRUE(settings.game_pointer);
  menu.Key(MenuKey::kDown, settings);
  menu.Key(MenuKey::kRight, settings);
  EXPECT_TRUE(settings.crt);
  // The last item goes back.
  menu.Key(MenuKey::kDown, settings);
  EXPECT_EQ(menu.Key(MenuKey::kEnter, settings), MenuAction{});
  EXPECT_EQ(menu.page(), MenuPage::kMain);
}

TEST(MenuTest, TheSlotListShowsPicturesWhereTheyAreKept) {
  Settings settings;
  Menu menu;
  menu.Open(Slots(), true, true);
  menu.Key(MenuKey::kEnter, settings);  // Save
  host::Frame overlay;
  menu.Draw(overlay, settings);
  ASSERT_EQ(overlay.width, kMenuWidth);
  ASSERT_EQ(overlay.height, kMenuHeight);
  auto at = [&](int x, int y) { return overlay.rgb[static_cast<std::size_t>(y) * kMenuWidth + x]; };
  // Slot 3's picture, opaque; slot 7 kept none, slot 5 is empty: neither shows green.
  EXPECT_EQ(at(30, menu.RowOf(3).y + 15), 0xFF00AA00u);
  EXPECT_NE(at(30, menu.RowOf(7).y + 15), 0xFF00AA00u);
  EXPECT_NE(at(30, menu.RowOf(5).y + 15), 0xFF00AA00u);
  // The selected row is highlighted, the space below the list only dimmed.
  EXPECT_EQ(at(630, menu.RowOf(0).y + 1), 0xFF0000AAu);
  EXPECT_EQ(at(630, menu.RowOf(1).y + 1), 0xD0000000u);
  // Text is drawn on each row: some pixel of the row's text band is white.
  for (int item : {0, 3, 10}) {
    const Menu::Row row = menu.RowOf(item);
    bool lit = false;
    for (int y = row.y; y < row.y + row.height; ++y) {
      for (int x = 80; x < 400; ++x) lit = lit || at(x, y) == 0xFFFFFFFFu;
    }
    EXPECT_TRUE(lit) << item;
  }
}

}  // namespace
}  // namespace pp::app
