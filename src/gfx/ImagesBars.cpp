// SPDX-License-Identifier: GPL-3.0-or-later
// The image set's two-state bars and the download panel.

#include <algorithm>

#include "gfx/Drawing.h"
#include "gfx/Images.h"
#include "gfx/ScreenLayout.h"

namespace hibiki {

// Two entries per kind, unlit before lit: the lit volume bar is 1 * 2 + 1 = entry 3.
uint8_t TImages::BarAlpha(TBarKind kind, bool lit) const {
  return barAlphas_[static_cast<size_t>(kind) * 2 + (lit ? 1 : 0)];
}

void TImages::DrawBar(TPicture& target, const TPicture& base, int x, int y, TBarKind kind,
                      const std::function<bool(int)>& lit, int from, int to) const {
  // Each pixel is computed from base and not from what the target holds, so redrawing a column
  // replaces it instead of adding another blend. Only the target's bounds are checked, which is
  // why base must have the same size.
  const TBarPictures& bar = Bar(kind);
  from = std::max(from, 0);
  to = std::min(to, bar.Lit.Width());
  for (int j = from; j < to; ++j) {
    const int px = x + j;
    if (px < 0 || px >= target.Width()) continue;
    // Asked once per column, so a column is lit or unlit over its full height.
    const bool on = lit(j);
    const TPicture& source = on ? bar.Lit : bar.Unlit;
    const uint8_t alpha = BarAlpha(kind, on);
    for (int row = 0; row < source.Height(); ++row) {
      const int py = y + row;
      if (py < 0 || py >= target.Height()) continue;
      uint8_t* p = target.Pixel(px, py);
      const uint8_t* b = base.Pixel(px, py);
      const uint8_t* s = source.Pixel(j, row);
      p[0] = BlendChannel(b[0], s[0], alpha);
      p[1] = BlendChannel(b[1], s[1], alpha);
      p[2] = BlendChannel(b[2], s[2], alpha);
    }
  }
}

void TImages::DrawSeekBar(int fill, int from, int to) {
  const TRect r = layout::kSeekBar;
  if (from > to) std::swap(from, to);
  from = std::clamp(from, 0, r.Width());
  to = std::clamp(to, 0, r.Width());
  if (from >= to) return;
  DrawBar(
      screen_, background_, r.Left, r.Top, TBarKind::Seek, [fill](int j) { return j < fill; }, from,
      to);
  CopyToWindow({r.Left + from, r.Top, r.Left + to, r.Bottom});
}

void TImages::DrawVolumeBar(int level) {
  const TRect r = layout::kVolumeBar;
  DrawBar(
      screen_, background_, r.Left, r.Top, TBarKind::Volume, [level](int j) { return j <= level; },
      0, r.Width());
  CopyToWindow(r);
}

void TImages::DrawTempoBar(int shift) {
  const TRect r = layout::kTempoBar;
  DrawBar(
      screen_, background_, r.Left, r.Top, TBarKind::Tempo,
      [shift](int i) { return TempoColumnLit(i, shift); }, 0, r.Width());
  CopyToWindow(r);
}

void TImages::DrawDownloadPanel(std::string_view caption, std::string_view status, int64_t position,
                                int64_t maximum) {
  const TRect r = layout::kNetPanel;
  TPicture panel(r.Width(), r.Height());
  panel.CopyFrom(background_, r, 0, 0);
  FillBlend(panel, panel.Bounds(), netPrg_.BG, netPrg_.BGAlpha);
  DrawFrame(panel, netPrg_.FrameBright, netPrg_.FrameMask);
  DrawAnkText(panel, layout::kNetCaptionX, layout::kNetCaptionY, caption, netPrg_.Text);
  DrawAnkText(panel, layout::kNetStatusX, layout::kNetStatusY, status, netPrg_.Text);
  const int width = Bar(TBarKind::Download).Lit.Width();
  int fill = 0;
  if (maximum > 0)
    fill = static_cast<int>(std::clamp<int64_t>(position, 0, maximum) * width / maximum);
  const TPicture base = panel;
  DrawBar(
      panel, base, layout::kNetBarX, layout::kNetBarY, TBarKind::Download,
      [fill](int j) { return j < fill; }, 0, width);
  downloadPanel_ = std::move(panel);
}

}  // namespace hibiki
