// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/SonarView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "vis/VisColourTables.h"

namespace hibiki {

namespace {

// Paints the sonar picture from each note's pitch, length and age. Draw builds the tables on its
// first enabled call, clears the area, then layers streaks, arcs and sweep in that order; streaks
// and sweep overwrite pixels, while arcs add light to what is there. The sine tables, track
// colours and brightness ramps are built once and shared by later drawings, so they keep the
// settings of that first call. Streaks and arcs skip pitches up to kSonarMinPitch, which includes
// silence.
constexpr int kSonarMinPitch = 256;

void AddPixel(TPicture& area, int x, int y, uint32_t colour) {
  uint8_t* p = area.Pixel(x, y);
  // Sums stop at 255 instead of wrapping to dark; the bytes lie in blue, green, red order.
  p[0] = static_cast<uint8_t>(std::min(255, p[0] + BlueOf(colour)));
  p[1] = static_cast<uint8_t>(std::min(255, p[1] + GreenOf(colour)));
  p[2] = static_cast<uint8_t>(std::min(255, p[2] + RedOf(colour)));
}

// A line that adds colour1 along the stepped axis and, antialiased, colour2 to
// the two neighbours across it; left out unless both ends keep a margin of one
// pixel (two antialiased) inside the w x h drawable area.
void AdditiveLine(TPicture& area, int w, int h, int x0, int y0, int x1, int y1, uint32_t colour1,
                  uint32_t colour2, bool antialias) {
  const int margin = antialias ? 2 : 1;
  auto inside = [&](int x, int y) {
    return x >= margin && x <= w - 1 - margin && y >= margin && y <= h - 1 - margin;
  };
  // Dropping lines of zero length also keeps steps at 1 or more for the division below.
  if (!inside(x0, y0) || !inside(x1, y1) || (x0 == x1 && y0 == y1)) return;
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  // The longer axis moves one whole pixel per step, so the other moves by at most one and the line
  // has no gaps.
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const float minorStep = static_cast<float>(xMajor ? dy : dx) / static_cast<float>(steps);
  const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
  float minor = static_cast<float>(xMajor ? y0 : x0);
  int major = xMajor ? x0 : y0;
  // The end pixel is left out; otherwise joined segments would add their light twice where they
  // meet.
  for (int i = 0; i < steps; ++i, major += majorStep, minor += minorStep) {
    const int m = static_cast<int>(minor);
    const int x = xMajor ? major : m;
    const int y = xMajor ? m : major;
    AddPixel(area, x, y, colour1);
    if (antialias) {
      if (xMajor) {
        AddPixel(area, x, y - 1, colour2);
        AddPixel(area, x, y + 1, colour2);
      } else {
        AddPixel(area, x - 1, y, colour2);
        AddPixel(area, x + 1, y, colour2);
      }
    }
  }
}

}  // namespace

TSonarView::TSonarView(uint32_t seed) : random_(seed) {}

void TSonarView::BuildTables(const TVisSettings& settings) {
  for (int i = 0; i < kTurn; ++i) {
    // The shift of 96 is half a turn. With sine used for x and cosine for y, entry 0 is (0, -255),
    // pointing towards row 0, and entry 48 is (-255, 0), pointing towards column 0.
    const double angle = 2.0 * std::numbers::pi * (i + 96) / kTurn;
    sin_[static_cast<size_t>(i)] = static_cast<int>(std::trunc(std::sin(angle) * 255.0));
    cos_[static_cast<size_t>(i)] = static_cast<int>(std::trunc(std::cos(angle) * 255.0));
  }
  const int m = std::clamp(settings.SonarBaseColorMorph, 0, 255);
  const uint32_t base = settings.SonarBaseColor;
  for (size_t t = 0; t < 8; ++t) {
    auto morph = [&](uint8_t channel) {
      // A morph of 0 must return early, because the range below would be 0..-1, which the
      // distribution does not allow.
      if (m == 0) return channel;
      // The range holds m values around zero: m = 10 gives -5..4.
      std::uniform_int_distribution<int> d(-(m / 2), m - 1 - m / 2);
      return static_cast<uint8_t>(std::clamp(channel + d(random_), 0, 255));
    };
    // Separate statements fix the order of the random draws, so a given seed yields the same
    // colours.
    const uint8_t r = morph(RedOf(base));
    const uint8_t g = morph(GreenOf(base));
    const uint8_t b = morph(BlueOf(base));
    trackColour_[t] = RGBColour(r, g, b);
    // Each ramp runs from black to the track's colour, indexed by brightness.
    for (int v = 0; v < 256; ++v)
      ramp_[t][static_cast<size_t>(v)] = BlendColour(0, trackColour_[t], static_cast<uint8_t>(v));
  }
  built_ = true;
}

void TSonarView::Draw(TPicture& area, const TVisual& shown, const TVisSettings& settings) {
  if (!settings.GradEnabled) return;
  if (!built_) BuildTables(settings);
  area.Fill(0);
  const int a = static_cast<int>(shown.SonarClock % kTurn);
  DrawStreaks(area, shown, settings.SonarAntialias);
  DrawArcs(area, shown, settings.SonarAntialias, a);
  DrawSweep(area, a);
}

void TSonarView::DrawStreaks(TPicture& area, const TVisual& shown, bool antialias) const {
  const int w = area.Width() - 2;
  const int h = area.Height() - 2;
  for (int t = 0; t < 8; ++t) {
    const auto& ramp = ramp_[static_cast<size_t>(t)];
    // Older notes go first, so newer ones end up on top.
    for (int i = 7; i >= 0; --i) {
      const TVisualNote& note = shown.NoteHistory[static_cast<size_t>(t)][static_cast<size_t>(i)];
      if (note.Pitch <= kSonarMinPitch || note.Age > 255 || note.Age < 0) continue;
      // A span of 12000 pitch units covers the full width: with w = 280, pitch 6256 gives 140.
      const int r = static_cast<int>(static_cast<float>(note.Pitch - kSonarMinPitch) / 12000.0f *
                                     static_cast<float>(w));
      // The row moves on by one per unit of length while the note sounds, and t sets equal pitches
      // of different tracks apart. The clamp keeps rows y - 1 and y + 1 inside the area.
      const int y = static_cast<int>(std::clamp<int64_t>(int64_t{note.Length} + r + t, 1, h - 1));
      auto plot = [&](int x, int k) {
        if (x < 0 || x >= area.Width()) return;
        // Brightness falls with both age and distance k from the note's end; at most it is 255 *
        // 255 / 256 = 254.
        const int v = (255 - note.Age) * (255 - k) / 256;
        area.SetColour(x, y, ramp[static_cast<size_t>(v * 2 / 3)]);
        if (antialias) {
          area.SetColour(x, y - 1, ramp[static_cast<size_t>(v / 2)]);
          area.SetColour(x, y + 1, ramp[static_cast<size_t>(v / 2)]);
        }
      };
      // The note's end sits at column w - Age and drifts left as it ages. At age 40 and w = 280
      // the trail fills columns 240..280, and the body below runs left from 240.
      if (note.Age > 0)
        for (int k = 0; k <= note.Age; ++k) plot(w - note.Age + k, k);
      const int body = std::min(std::max(note.Length, 0), 255);
      for (int k = 0; k < body; ++k) plot(w - note.Age - k, k);
    }
  }
}

void TSonarView::DrawArcs(TPicture& area, const TVisual& shown, bool antialias, int a) const {
  const int w = area.Width() - 2;
  const int h = area.Height() - 2;
  for (int t = 0; t < 8; ++t) {
    const auto& ramp = ramp_[static_cast<size_t>(t)];
    for (int i = 7; i >= 0; --i) {
      const TVisualNote& note = shown.NoteHistory[static_cast<size_t>(t)][static_cast<size_t>(i)];
      // Arcs fade out after 63 units, much sooner than the streaks, which last to 255.
      if (note.Pitch <= kSonarMinPitch || note.Age > 63 || note.Age < 0) continue;
      const int rho = std::min(static_cast<int>(static_cast<float>(note.Pitch - kSonarMinPitch) /
                                                12000.0f * static_cast<float>(w)),
                               255);
      auto point = [&](int j) {
        // Angles can be negative, and % keeps the sign, so a turn is added before the second %: -1
        // becomes 191.
        const auto idx = static_cast<size_t>(((j % kTurn) + kTurn) % kTurn);
        return std::pair{sin_[idx] * rho / 256 + w / 2, cos_[idx] * rho / 256 + h / 2};
      };
      auto segment = [&](int from, int to, int k) {
        const int v = (63 - note.Age) * (255 - k) / 64;
        const auto [x0, y0] = point(from);
        const auto [x1, y1] = point(to);
        AdditiveLine(area, w, h, x0, y0, x1, y1, ramp[static_cast<size_t>(v)],
                     ramp[static_cast<size_t>(v / 2)], antialias);
      };
      // The trail joins the note's end to the sweep angle a, brightest near the note; the body
      // below continues backwards from the same end.
      if (note.Age > 0)
        for (int k = 1; k <= note.Age; ++k) segment(a - note.Age + k - 1, a - note.Age + k, k);
      const int body = std::min(std::max(note.Length, 0), 255);
      // A body longer than 192 units goes round more than once and brightens its own arc, since
      // the lines add up.
      for (int k = 0; k < body; ++k) segment(a - note.Age - k, a - note.Age - k - 1, k);
    }
  }
}

void TSonarView::DrawSweep(TPicture& area, int a) const {
  const int w = area.Width() - 2;
  const int h = area.Height() - 2;
  int x0 = w / 2;
  int y0 = h / 2;
  // The sweep reaches up to 254 pixels from the centre, so its end can lie outside the area. With
  // h = 270, angle 0 ends at row 135 - 254 = -119, which is why the loop tests each pixel before
  // writing.
  const int x1 = sin_[static_cast<size_t>(a)] * 255 / 256 + w / 2;
  const int y1 = cos_[static_cast<size_t>(a)] * 255 / 256 + h / 2;
  // A pen line: every pixel from the centre up to, not including, the end.
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  // Integer error term with dy held negative; when both tests below pass, the line takes a
  // diagonal step.
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    if (x0 >= 0 && x0 < area.Width() && y0 >= 0 && y0 < area.Height())
      area.SetColour(x0, y0, kSweepColour);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

}  // namespace hibiki
