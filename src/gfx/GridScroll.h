// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawn list scroll bar: a 14-pixel-wide picture at a list's right edge, made
// of skin pictures, instead of the system's scroll bar. The window shows the
// picture and forwards the list's changes and the mouse; the bar works out the
// thumb, draws it and moves the list. Everything runs on the UI thread.

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Picture.h"
#include "gfx/Skin.h"
#include "util/UiHost.h"

namespace hibiki {

inline constexpr int kGridScrollWidth = 14;

// The pictures every bar draws with, replaced when a skin is loaded.
struct TGridScrollPictures {
  TPicture Track, GripTop, GripMiddle, GripBottom, Up, Down;
  uint8_t GripAlpha = 255;  // the thumb's alpha over the track
};
// Loads the bar pictures and the thumb alpha of a skin (EQDAError when missing).
std::shared_ptr<const TGridScrollPictures> LoadBarPictures(const TCSkin& skin);

// The list values a bar reads: height H in pixels, fixed rows F, row count R,
// visible rows V and top row T.
struct TGridMetrics {
  int Height = 0, FixedRows = 0, RowCount = 0, VisibleRows = 0, TopRow = 0;
};

// The list a bar is attached to.
class IScrollableList {
 public:
  virtual ~IScrollableList() = default;
  virtual TGridMetrics Metrics() const = 0;
  virtual void SetTopRow(int row) = 0;
  // Switches the list's own vertical scroll bar off.
  virtual void HideOwnScrollBar() = 0;
};

// The thumb within the track (which starts at y = 14): position and size in
// pixels; Size 0 when there is no thumb.
struct TThumb {
  int Position = 0, Size = 0;
};
TThumb ThumbGeometry(const TGridMetrics& m);

enum class TScrollButton { Left, Right };
// The right button's menu, in its order; the window shows kScrollMenuTexts
// ("-" separates) and passes the chosen item back.
enum class TScrollMenuItem { Top, Bottom, PageUp, PageDown, ScrollUp, ScrollDown };
inline constexpr const char* kScrollMenuTexts[] = {
    "Top", "Bottom", "-", "Page Up", "Page Down", "-", "Scroll Up", "Scroll Down", "-"};

class TGridScroll {
 public:
  static constexpr uint32_t kRepeatDelayMs = 320, kRepeatIntervalMs = 32;

  TGridScroll(IUiHost& host, std::shared_ptr<const TGridScrollPictures> pictures);
  ~TGridScroll();

  // Takes the list (detaching from a previous one) and updates.
  void Attach(IScrollableList& list);
  void Detach();
  // After the list changed (rows, size): hides the list's own bar, reads its
  // values and rebuilds the background.
  void Update();
  // New pictures after a skin load; the background is rebuilt.
  void SetPictures(std::shared_ptr<const TGridScrollPictures> pictures);
  void RebuildBackground();
  // The list's top row changed: store it and redraw.
  void TopRowChanged();
  // Clamps row to F .. R - V and moves the list when it differs from T.
  void SetTopRow(int row);

  // Mouse, y relative to the bar. A right press returns true: show the menu.
  bool MouseDown(TScrollButton button, int y);
  void MouseMove(int y);
  void MouseUp();
  void MenuCommand(TScrollMenuItem item);

  // The bar as last drawn (14 x H).
  const TPicture& Image() const { return image_; }
  const TGridMetrics& Metrics() const { return metrics_; }
  TThumb Thumb() const { return thumb_; }
  bool Dragging() const { return dragging_; }

 private:
  enum class Repeat { None, PageUp, PageDown, Buttons };
  void ReadMetrics();
  void Draw();
  void StartRepeat(Repeat what);
  void StopRepeat();
  void RepeatTick();
  int TrackLength() const { return metrics_.Height - 28; }

  IUiHost& host_;
  std::shared_ptr<const TGridScrollPictures> pictures_;
  IScrollableList* list_ = nullptr;
  TGridMetrics metrics_;
  TThumb thumb_;
  TPicture background_, image_;
  int mouseY_ = 0;
  bool dragging_ = false;
  int dragOffset_ = 0;
  Repeat repeat_ = Repeat::None;
  std::unique_ptr<IUiTimer> timer_;
};

}  // namespace hibiki
