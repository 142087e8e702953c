// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's seven popup menus as data: captions, command numbers,
// ticks and the reason of each item not built yet, built anew at every opening so that the ticks
// show the state of that moment. The window turns a menu into its toolkit's menu and runs a chosen
// item's command through TMainCommands::Execute.

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

struct TPopupMenuItem {
  enum class TKind { Command, Separator, SubMenu };
  TKind Kind = TKind::Command;
  std::string Caption;  // UTF-8
  int32_t Command = 0;  // 0: none (separators and sub-menu headers)
  bool Checkable = false;
  bool Checked = false;
  std::vector<TPopupMenuItem> Items;  // of a sub-menu
  // Why the item's command is not built yet (CommandAvailability); empty when it
  // works. Such an item is shown disabled with this text.
  std::string UnavailableReason;
};
using TPopupMenu = std::vector<TPopupMenuItem>;

// The menu a command opens: 206 file, 208 visual, 209 play mode, 212 main,
// 213 output, 500 mute, 804 network. Any other number gives an empty menu.
TPopupMenu BuildPopupMenu(int32_t command);

// Every command number a menu holds, sub-menus included, in order.
std::vector<int32_t> MenuCommands(const TPopupMenu& menu);

}  // namespace hibiki
