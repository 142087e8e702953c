// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/KeyHandler.h"

#include <algorithm>

#include "files/CurrentFiles.h"
#include "play/MainPlayer.h"
#include "ui/core/CommandTable.h"
#include "ui/core/MainCommands.h"

namespace hibiki {
namespace {

// Turns key presses into commands, cursor moves or a first-letter search. KeyDown tries these in a
// fixed order, and the first match ends the handling, so a bound key never reaches the list. KeyUp
// handles only the release of LEFT and RIGHT, which resets the tempo.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsLetterOrDigit(uint16_t key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

}  // namespace

int32_t FindFirstLetter(const std::vector<TFilesItem>& rows, int32_t cursor, char letter) {
  const auto count = static_cast<int32_t>(rows.size());
  if (count == 0) return -1;
  const char wanted = Lower(letter);
  auto matches = [&](int32_t i) {
    const TFilesItem& row = rows[static_cast<size_t>(i)];
    return row.Kind == fkFile && !row.Name.empty() && Lower(row.Name[0]) == wanted;
  };
  // A cursor outside the list is treated as the last row, so the search begins at row 0.
  if (cursor < 0 || cursor >= count) cursor = count - 1;
  const int32_t start = cursor + 1 >= count ? 0 : cursor + 1;
  for (int32_t i = start; i < count; ++i)
    if (matches(i)) return i;
  // Runs up to and including start, which takes in the cursor row last. With 5 rows and cursor 2,
  // the order is 3, 4, 0, 1, 2.
  for (int32_t i = 0; i <= start && i < count; ++i)
    if (matches(i)) return i;
  return -1;
}

TKeyHandler::TKeyHandler(const TKeyDef& table, TMainCommands& commands, TCurrentFiles& files,
                         TMainPlayer& player)
    : table_(table), commands_(commands), files_(files), player_(player) {}

int32_t ListKeyTarget(uint16_t key, int32_t cursor, int32_t rowCount, int32_t pageRows) {
  if (rowCount <= 0) return -1;
  // A page keeps one row of overlap: 20 visible rows move by 19. The minimum of 1 keeps the keys
  // working in a tiny list.
  const int32_t page = std::max(pageRows - 1, 1);
  int32_t target = -1;
  switch (key) {
    case vk::Up: target = cursor - 1; break;
    case vk::Down: target = cursor + 1; break;
    case vk::Prior: target = cursor - page; break;
    case vk::Next: target = cursor + page; break;
    case vk::Home: target = 0; break;
    case vk::End: target = rowCount - 1; break;
    default: return -1;
  }
  return std::clamp(target, 0, rowCount - 1);
}

TKeyResult TKeyHandler::KeyDown(uint16_t key, bool shift, bool ctrl, bool alt) {
  if (commands_.Closing()) return TKeyResult::Ignored;
  // Tested before the table, so a binding on Alt+F4 can't take its place.
  if (key == vk::F4 && alt && !shift && !ctrl) return TKeyResult::Close;
  const int32_t index = table_.FindBinding(key, shift, ctrl, alt);
  if (index >= 0) {
    commands_.ExecuteEntry(table_, index);
    return TKeyResult::Command;
  }
  // Comes after the bindings: this test holds back only the menu key, the list keys and the
  // search.
  if (!commands_.Accepting()) return TKeyResult::Ignored;
  // The keyboard's menu key, while nothing is bound to it, opens the main menu.
  if (key == vk::Apps && !shift && !ctrl && !alt) {
    commands_.Execute(Cmd::ShowMainMenu);
    return TKeyResult::Command;
  }
  if (!shift && !ctrl && !alt) {
    const int32_t target =
        ListKeyTarget(key, files_.CursorRow(), files_.RowCount(), files_.PageRows());
    // A list key counts as Move even when clamping leaves the cursor where it was, as with Up on
    // row 0.
    if (target >= 0) {
      files_.SelectRow(target);
      return TKeyResult::Move;
    }
  }
  if (!IsLetterOrDigit(key)) return TKeyResult::Ignored;
  // Key codes of letters and digits equal their ASCII characters, so the cast gives the letter.
  // Modifiers aren't tested, so an unbound Ctrl+A searches too.
  const int32_t row = FindFirstLetter(files_.Rows(), files_.CursorRow(), static_cast<char>(key));
  if (row >= 0) files_.SelectRow(row);
  // Reported even when no row matched, so the key is still swallowed.
  return TKeyResult::Search;
}

bool TKeyHandler::KeyUp(uint16_t key) {
  if (commands_.Closing() || (key != vk::Left && key != vk::Right)) return false;
  player_.SetTempo(0);
  return true;
}

}  // namespace hibiki
