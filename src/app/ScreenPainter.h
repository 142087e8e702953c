#pragma once
// Draws the main window's pictures: the screen (title bar, information panel,
// title strip, seek bar, function bar), the compact strip, the file list and the
// floating window's frame. The window gathers what to show into the records
// below; only this file knows what the pixels look like.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Picture.h"
#include "ui/core/MainLayout.h"

namespace hibiki::app {

struct TFuncButtonState {
  std::string Caption;
  bool Lit = false;
};

struct TScreenState {
  int Height = 0;
  bool Active = true;
  bool Compact = false;
  std::string Caption;        // UTF-8
  std::string Title;          // UTF-8, escapes removed
  std::array<TFuncButtonState, 11> Buttons;
  std::string Message;        // function bar message (empty: the loop text)
  std::string LoopText;
  int32_t Volume = 1024;
  int32_t Tempo = 0;
  std::array<bool, 16> Mutes{};
  int DriverMode = -1;
  std::string MxdrvName = "Kagura";
  std::array<std::string, 8> ChannelNames;
  int32_t PlayMs = 0, LoopCount = 0;
  int32_t Rate = 48000;
  int SeekPixel = 0;
  int SpeanaMode = 0;
  bool Playing = false, Paused = false;
  int PressedCompactButton = -1;
  uint32_t NowMs = 0;         // animation clock of the placeholder level meters
};

void PaintScreen(TPicture& screen, const TScreenState& state);
void PaintCompactStrip(TPicture& strip, const TScreenState& state);

struct TListRowView {
  std::string Text;  // UTF-8
  uint8_t Kind = 0;  // TFilesKind
  bool Selected = false, Playing = false;
};
struct TListView {
  std::vector<TListRowView> Rows;  // the visible rows
  int FirstRow = 0;
  int RowCount = 0;
  int RowHeight = 14;
  bool Focused = true;
};
// The list with its scroll bar at the right edge (kListScrollWidth pixels).
inline constexpr int kListScrollWidth = 17;
void PaintFileList(TPicture& list, const TListView& view);
void PaintFloatingFrame(TPicture& frame);
void PaintSplash(TPicture& splash, const std::vector<std::string>& lines);

}  // namespace hibiki::app
