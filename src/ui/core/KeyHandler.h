// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's key handling: Alt+F4, the key bindings, the first-letter
// search of the file list, and the release of LEFT or RIGHT (tempo back to 0).

#include <cstdint>
#include <vector>

#include "files/FilesItem.h"

namespace hibiki {

class TCurrentFiles;
class TKeyDef;
class TMainCommands;
class TMainPlayer;

enum class TKeyResult { Ignored, Close, Command, Search, Move };

// The cursor row the list keys lead to (Up, Down, PageUp, PageDown, Home, End
// without modifiers), or -1 when the key is none of them or the list is empty.
int32_t ListKeyTarget(uint16_t key, int32_t cursor, int32_t rowCount, int32_t pageRows);

// The first file row after cursor whose name begins with letter (A..Z compared
// in lower case), wrapping round to the cursor row itself; -1 when none.
int32_t FindFirstLetter(const std::vector<TFilesItem>& rows, int32_t cursor, char letter);

class TKeyHandler {
 public:
  TKeyHandler(const TKeyDef& table, TMainCommands& commands, TCurrentFiles& files,
              TMainPlayer& player);

  // A key pressed (Windows key code and modifier state). Close means the caller
  // closes the main window; anything but Ignored swallows the key. A binding goes
  // first; the list keys move the cursor as in any list; a letter or digit searches.
  TKeyResult KeyDown(uint16_t key, bool shift, bool ctrl, bool alt);
  // A key released; true when it was swallowed.
  bool KeyUp(uint16_t key);

 private:
  const TKeyDef& table_;
  TMainCommands& commands_;
  TCurrentFiles& files_;
  TMainPlayer& player_;
};

}  // namespace hibiki
