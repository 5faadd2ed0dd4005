// The menu's model as any front end takes it: an option's pick is told, not made; the rows lay
// out by the front end's own counts. (tests/app/menu_test.cpp tests it with the window's
// options.)
#include "session/menu_model.h"

#include <gtest/gtest.h>

namespace pp::session {
namespace {

using Kind = MenuAction::Kind;

TEST(MenuModelTest, OptionsAreToldToTheFrontEndWithTheirStep) {
  MenuModel menu(2, 7);
  menu.Open(std::vector<slots::SlotInfo>(10), false, false);
  menu.Click(10, menu.RowOf(MenuModel::kOptionsItem).y);
  ASSERT_EQ(menu.page(), MenuPage::kOptions);
  EXPECT_EQ(menu.ItemCount(), 3);
  EXPECT_EQ(menu.Key(MenuKey::kEnter), (MenuAction{Kind::kOption, 0, 0, 1, true}));
  EXPECT_EQ(menu.Key(MenuKey::kLeft), (MenuAction{Kind::kOption, 0, 0, -1, false}));
  menu.Key(MenuKey::kDown);
  EXPECT_EQ(menu.Key(MenuKey::kRight), (MenuAction{Kind::kOption, 0, 1, 1, false}));
  EXPECT_EQ(menu.Click(10, menu.RowOf(1).y + 1), (MenuAction{Kind::kOption, 0, 1, 1, true}));
  // Back, by the last row: Left and Right do nothing there.
  menu.Key(MenuKey::kDown);
  EXPECT_EQ(menu.Key(MenuKey::kRight), MenuAction{});
  EXPECT_EQ(menu.page(), MenuPage::kOptions);
  EXPECT_EQ(menu.Key(MenuKey::kEnter), MenuAction{});
  EXPECT_EQ(menu.page(), MenuPage::kMain);

  // The Keys page's Back sits below the front end's key card.
  menu.Click(10, menu.RowOf(MenuModel::kKeysItem).y);
  ASSERT_EQ(menu.page(), MenuPage::kKeys);
  EXPECT_EQ(menu.RowOf(0).y, MenuModel::kItemsY + 7 * MenuModel::kLineHeight + 8);
  EXPECT_EQ(menu.Click(10, menu.RowOf(0).y), MenuAction{});
  EXPECT_EQ(menu.page(), MenuPage::kMain);
}

}  // namespace
}  // namespace pp::session
