// SPDX-License-Identifier: GPL-3.0-or-later
// The popup menus: ticks follow the state at opening, every item carries a
// command of the table, and the captions of the mute menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/driver/SndDrv.h"
#include "ui/core/CommandAvailability.h"
#include "ui/core/CommandTable.h"
#include "ui/core/PopupMenus.h"
#include "util/Settings.h"

namespace hibiki {
namespace {

// Builds menus by number and checks the resulting items: their commands, ticks, captions and
// reasons for being unavailable. Ticks come from the settings or the driver's mute state when
// BuildPopupMenu runs, so each test sets that state first, builds the menu afterwards and then
// puts the state back. Ticked looks at the top level only and returns pointers into the menu it is
// given, so that menu must outlive the result.
std::vector<const TPopupMenuItem*> Ticked(const TPopupMenu& menu) {
  std::vector<const TPopupMenuItem*> out;
  for (const auto& item : menu)
    if (item.Checked) out.push_back(&item);
  return out;
}

TEST(PopupMenusTest, EveryItemRunsACommandOfTheTable) {
  for (int32_t menu : {206, 208, 209, 212, 213, 500, 804}) {
    const std::vector<int32_t> commands = MenuCommands(BuildPopupMenu(menu));
    EXPECT_FALSE(commands.empty()) << menu;
    // An empty Identifier is how a number without an entry in the command table shows up here.
    for (int32_t number : commands)
      EXPECT_FALSE(DefaultCommand(number).Identifier.empty()) << menu << " " << number;
  }
  EXPECT_TRUE(BuildPopupMenu(999).empty());
}

TEST(PopupMenusTest, ItemsOfUnbuiltCommandsCarryTheirReason) {
  for (int32_t menu : {206, 212, 213, 804}) {
    std::vector<const TPopupMenuItem*> items;
    // A std::function, because the lambda has to call itself for submenus. Items with command 0
    // are not collected, but their own Items are still walked, so commands inside a submenu are
    // reached.
    const std::function<void(const TPopupMenu&)> walk = [&](const TPopupMenu& m) {
      for (const auto& item : m) {
        if (item.Command != 0) items.push_back(&item);
        walk(item.Items);
      }
    };
    // Kept in a local because items holds pointers into it; walking a temporary would leave them
    // dangling before the loop below reads them.
    const TPopupMenu built = BuildPopupMenu(menu);
    walk(built);
    for (const TPopupMenuItem* item : items)
      EXPECT_EQ(item->UnavailableReason, CommandUnavailableReason(item->Command)) << item->Command;
  }
  const TPopupMenu main = BuildPopupMenu(CommandNumber(Cmd::ShowMainMenu));
  const auto find = [&](Cmd command) {
    // Searches the top level only; the ASSERTs on end() must come before each iterator is
    // dereferenced.
    return std::find_if(main.begin(), main.end(), [&](const TPopupMenuItem& i) {
      return i.Command == CommandNumber(command);
    });
  };
  ASSERT_NE(find(Cmd::OpenFileOutputWindow), main.end());
  EXPECT_TRUE(find(Cmd::OpenFileOutputWindow)->UnavailableReason.empty());
  ASSERT_NE(find(Cmd::OpenCatalogCompressWindow), main.end());
  EXPECT_TRUE(find(Cmd::OpenCatalogCompressWindow)->UnavailableReason.empty());
}

TEST(PopupMenusTest, PlayModeMenuTicksTheCurrentMode) {
  const int32_t saved = MainINI.SystemConfig.PlayMode;
  MainINI.SystemConfig.PlayMode = 3;
  const TPopupMenu menu = BuildPopupMenu(209);
  const auto ticked = Ticked(menu);
  // Exactly one tick is needed before ticked[0] may be read, and it also shows that the other
  // modes are not ticked.
  ASSERT_EQ(ticked.size(), 1u);
  EXPECT_EQ(ticked[0]->Caption, "ランダム (&3)");
  EXPECT_EQ(ticked[0]->Command, 1103);
  MainINI.SystemConfig.PlayMode = saved;
}

TEST(PopupMenusTest, MuteMenuTicksTheChannelsThatSound) {
  // Starts from every channel sounding, so that channel 3 is the only one expected without a tick.
  sdSetMuteAll(false);
  sdSetMute(3, true);
  const TPopupMenu menu = BuildPopupMenu(500);
  ASSERT_EQ(menu.size(), 20u);
  for (int n = 0; n < 16; ++n) {
    // Four items come before the 16 channels, which makes up the 20. Channel 3 is therefore
    // menu[7] with command 513.
    const TPopupMenuItem& item = menu[static_cast<size_t>(4 + n)];
    EXPECT_EQ(item.Command, 510 + n);
    EXPECT_EQ(item.Checked, n != 3) << n;
    const TChannelName name = sdGetChannelName(n);
    // The shortcut digits run from 0 to 7 twice: channel 3 and channel 11 both get (&3).
    const std::string key = std::to_string(n < 8 ? n : n - 8);
    EXPECT_EQ(item.Caption, "ch." + std::to_string(n) + " " + name.family + "." +
                                std::to_string(name.number) + " (&" + key + ")");
  }
  sdSetMuteAll(false);
}

TEST(PopupMenusTest, MainMenuCompactSubMenuFollowsTheSettings) {
  const auto saved = MainINI.CompactWindow;
  // The two settings get opposite values, so that the submenu's ticks would come out wrong if its
  // two items read each other's setting.
  MainINI.CompactWindow.FlortEnabled = true;
  MainINI.CompactWindow.FlortDockMain = false;
  const TPopupMenu menu = BuildPopupMenu(212);
  const auto it = std::find_if(menu.begin(), menu.end(), [](const TPopupMenuItem& item) {
    return item.Kind == TPopupMenuItem::TKind::SubMenu;
  });
  ASSERT_NE(it, menu.end());
  ASSERT_EQ(it->Items.size(), 2u);
  EXPECT_TRUE(it->Items[0].Checked);
  EXPECT_FALSE(it->Items[1].Checked);
  EXPECT_EQ(menu.back().Command, 402);
  MainINI.CompactWindow = saved;
}

}  // namespace
}  // namespace hibiki
