// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/GridScroll.h"

#include <algorithm>

namespace hibiki {

// Draws a list's scroll bar as a picture and turns mouse input into new top rows. Update reads the
// list's values, rebuilds the background of track and buttons, and Draw lays the thumb over a copy
// of it. Presses, drags, menu commands and timer ticks all move the list through SetTopRow, which
// then reads the values back and redraws. The mouse code judges by the stored metrics and the
// thumb last drawn, so changes made to the list elsewhere must be reported through Update or
// TopRowChanged.
std::shared_ptr<const TGridScrollPictures> LoadBarPictures(const TCSkin& skin) {
  auto p = std::make_shared<TGridScrollPictures>();
  p->Track = skin.LoadSkinPicture("SB_BG.bmp", kGridScrollWidth, -1);
  p->GripTop = skin.LoadSkinPicture("SB_GripTop.bmp", kGridScrollWidth, -1);
  p->GripMiddle = skin.LoadSkinPicture("SB_GripBG.bmp", kGridScrollWidth, -1);
  p->GripBottom = skin.LoadSkinPicture("SB_GripBottom.bmp", kGridScrollWidth, -1);
  p->Up = skin.LoadSkinPicture("SB_UpBtn.bmp", kGridScrollWidth, 14);
  p->Down = skin.LoadSkinPicture("SB_DownBtn.bmp", kGridScrollWidth, 14);
  p->GripAlpha = skin.General.ScrollBarGripAlpha;
  return p;
}

TThumb ThumbGeometry(const TGridMetrics& m) {
  // The track is what the two 14-pixel buttons leave. Height 228, 1 fixed row of 101, 10 visible
  // and top row 51 give length 200, rows 100, position 100 and size 20.
  const int length = m.Height - 28;
  const int rows = m.RowCount - m.FixedRows;
  // A list whose rows all fit has nothing to scroll: no thumb (the size rule
  // below would make it longer than the track).
  if (m.Height == 0 || m.FixedRows >= m.RowCount || m.VisibleRows == 0 || rows <= m.VisibleRows ||
      m.TopRow < m.FixedRows || m.TopRow >= m.RowCount || length < 16)
    return {};
  TThumb t;
  t.Position = static_cast<int>(int64_t{length} * (m.TopRow - m.FixedRows) / rows);
  // At least 8 pixels, so that a long list still has a thumb to grab.
  t.Size = std::max(static_cast<int>(int64_t{m.VisibleRows} * length / rows), 8);
  // The minimum size can push the thumb past the end: with length 200, 10000 rows and 10 visible,
  // the last top row gives position 199, which becomes 192.
  if (t.Position + t.Size > length) t.Position = length - t.Size;
  t.Position = std::max(t.Position, 0);
  return t;
}

TGridScroll::TGridScroll(IUiHost& host, std::shared_ptr<const TGridScrollPictures> pictures)
    : host_(host), pictures_(std::move(pictures)) {}

// The repeat timer's callback holds this object, so it must be stopped before the object goes.
TGridScroll::~TGridScroll() { Detach(); }

// The list is not owned: it must outlive the attachment, or Detach must be called first.
void TGridScroll::Attach(IScrollableList& list) {
  Detach();
  list_ = &list;
  Update();
}

void TGridScroll::Detach() {
  StopRepeat();
  dragging_ = false;
  list_ = nullptr;
}

void TGridScroll::ReadMetrics() {
  if (list_) metrics_ = list_->Metrics();
  metrics_.Height = std::max(metrics_.Height, 0);
}

void TGridScroll::Update() {
  if (!list_) return;
  list_->HideOwnScrollBar();
  ReadMetrics();
  RebuildBackground();
}

void TGridScroll::SetPictures(std::shared_ptr<const TGridScrollPictures> pictures) {
  pictures_ = std::move(pictures);
  RebuildBackground();
}

void TGridScroll::RebuildBackground() {
  const int h = metrics_.Height;
  background_ = TPicture(kGridScrollWidth, h);
  if (pictures_ && !pictures_->Track.Empty())
    for (int y = 0; y < h; y += pictures_->Track.Height())
      background_.CopyFrom(pictures_->Track, pictures_->Track.Bounds(), 0, y);
  // Without room for both buttons neither is drawn.
  if (pictures_ && h > 28) {
    background_.CopyFrom(pictures_->Up, pictures_->Up.Bounds(), 0, 0);
    background_.CopyFrom(pictures_->Down, pictures_->Down.Bounds(), 0, h - 14);
  }
  Draw();
}

void TGridScroll::Draw() {
  thumb_ = ThumbGeometry(metrics_);
  // Starting from the clean background removes the thumb drawn before.
  image_ = background_;
  if (thumb_.Size == 0 || !pictures_) return;
  const TGridScrollPictures& p = *pictures_;
  const int topH = p.GripTop.Height(), midH = p.GripMiddle.Height(),
            bottomH = p.GripBottom.Height();
  // The top picture fills the first rows, the bottom one is aligned to the thumb's end and the
  // middle one repeats between. Size 20 with two 4-row ends takes rows 4 to 15 from the middle.
  for (int i = 0; i < thumb_.Size; ++i) {
    const int y = 14 + thumb_.Position + i;
    if (y < 0 || y >= image_.Height()) continue;
    const uint8_t* src = nullptr;
    if (i < topH)
      src = p.GripTop.Row(i);
    else if (i < thumb_.Size - bottomH && midH > 0)
      src = p.GripMiddle.Row((i - topH) % midH);
    else if (bottomH > 0 && i + bottomH - thumb_.Size >= 0)
      src = p.GripBottom.Row(i + bottomH - thumb_.Size);
    if (!src) continue;
    uint8_t* dst = image_.Row(y);
    const int a = p.GripAlpha;
    // Three bytes per pixel. Alpha 255 copies directly because the division by 256 would darken it
    // (255 becomes 254); alpha 128 of 200 over 100 gives 49 + 100 = 149.
    for (int b = 0; b < kGridScrollWidth * 3; ++b)
      dst[b] =
          a == 255 ? src[b] : static_cast<uint8_t>((255 - a) * dst[b] / 256 + a * src[b] / 256);
  }
}

void TGridScroll::TopRowChanged() {
  ReadMetrics();
  Draw();
}

void TGridScroll::SetTopRow(int row) {
  // When all rows fit, the limit falls back to the first scrolling row, which keeps the clamp's
  // bounds in order.
  const int last = std::max(metrics_.RowCount - metrics_.VisibleRows, metrics_.FixedRows);
  row = std::clamp(row, metrics_.FixedRows, last);
  if (row == metrics_.TopRow || !list_) return;
  list_->SetTopRow(row);
  // Reads the row back, so the bar shows what the list accepted.
  TopRowChanged();
}

bool TGridScroll::MouseDown(TScrollButton button, int y) {
  mouseY_ = y;
  if (button == TScrollButton::Right) return true;
  const int h = metrics_.Height;
  if (y > 13 && y < h - 14) {
    if (thumb_.Size == 0) return false;
    const int inTrack = y - 14;
    if (inTrack < thumb_.Position) {
      SetTopRow(metrics_.TopRow - metrics_.VisibleRows);
      StartRepeat(Repeat::PageUp);
    } else if (inTrack > thumb_.Position + thumb_.Size + 1) {
      SetTopRow(metrics_.TopRow + metrics_.VisibleRows);
      StartRepeat(Repeat::PageDown);
    } else {
      dragging_ = true;
      const int rows = std::max(metrics_.RowCount - metrics_.FixedRows, 1);
      // Remembers where the thumb was grabbed, less a share of its size that offsets the rounding
      // down of its position. With 3 rows, 2 visible, length 200 and top row 1 (position 66, size
      // 133), an unmoved mouse gives 110 * 3 / 200 = 1; without the share it would give 0.
      dragOffset_ = (inTrack - thumb_.Position) - thumb_.Size / rows;
    }
    return false;
  }
  SetTopRow(metrics_.TopRow + (y <= 13 ? -1 : 1));
  // The press has already moved one step; the timer adds the rest while the button is held.
  StartRepeat(Repeat::Buttons);
  return false;
}

void TGridScroll::MouseMove(int y) {
  // Stored even without a drag, since RepeatTick compares the latest position.
  mouseY_ = y;
  if (!dragging_) return;
  const int length = TrackLength();
  if (length <= 0) return;
  const int rows = metrics_.RowCount - metrics_.FixedRows;
  SetTopRow(static_cast<int>(int64_t{y - dragOffset_ - 14} * rows / length));
}

void TGridScroll::MouseUp() {
  dragging_ = false;
  StopRepeat();
}

void TGridScroll::MenuCommand(TScrollMenuItem item) {
  const int t = metrics_.TopRow, v = metrics_.VisibleRows;
  switch (item) {
    // SetTopRow clamps, so 0 means the first row below the fixed ones, and RowCount the last
    // possible top row.
    case TScrollMenuItem::Top: SetTopRow(0); break;
    case TScrollMenuItem::Bottom: SetTopRow(metrics_.RowCount); break;
    case TScrollMenuItem::PageUp: SetTopRow(t - v); break;
    case TScrollMenuItem::PageDown: SetTopRow(t + v); break;
    case TScrollMenuItem::ScrollUp: SetTopRow(t - 1); break;
    case TScrollMenuItem::ScrollDown: SetTopRow(t + 1); break;
  }
}

void TGridScroll::StartRepeat(Repeat what) {
  repeat_ = what;
  timer_ = host_.CreateTimer(kRepeatDelayMs, false, [this] { RepeatTick(); });
  timer_->SetEnabled(true);
}

void TGridScroll::StopRepeat() {
  repeat_ = Repeat::None;
  timer_.reset();
}

void TGridScroll::RepeatTick() {
  // The first tick comes after the long delay, later ones at the short interval.
  if (timer_) timer_->SetInterval(kRepeatIntervalMs);
  const int inTrack = mouseY_ - 14;
  switch (repeat_) {
    // Paging pauses once the thumb reaches the pointer, but the timer runs on, so moving the mouse
    // further resumes it.
    case Repeat::PageUp:
      if (thumb_.Size && inTrack < thumb_.Position)
        SetTopRow(metrics_.TopRow - metrics_.VisibleRows);
      break;
    case Repeat::PageDown:
      if (thumb_.Size && inTrack > thumb_.Position + thumb_.Size + 1)
        SetTopRow(metrics_.TopRow + metrics_.VisibleRows);
      break;
    case Repeat::Buttons:
      // The half of the bar under the pointer sets the direction, so it can reverse while the
      // button is held.
      SetTopRow(metrics_.TopRow + (mouseY_ < metrics_.Height / 2 ? -1 : 1));
      break;
    case Repeat::None: break;
  }
}

}  // namespace hibiki
