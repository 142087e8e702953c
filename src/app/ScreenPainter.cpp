// Stand-in drawing of the main window's pictures with plain shapes and a system
// monospace font, until the image set and the skin paint them.
#include "app/ScreenPainter.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace hibiki::app {
namespace {

const QColor kBack(12, 16, 30);
const QColor kPanel(20, 28, 48);
const QColor kFrame(54, 92, 128);
const QColor kLabel(120, 170, 210);
const QColor kText(200, 230, 245);
const QColor kHigh(255, 176, 64);
const QColor kLit(80, 220, 160);
const QColor kDim(44, 60, 84);

// Wraps the picture's own pixels without copying them, so painting on the QImage writes into the
// picture, which must outlive the image. The stride is given explicitly because the rows are
// packed: a width of 101 takes 303 bytes, where QImage on its own would assume rows padded to 304.
QImage View(TPicture& picture) {
  return QImage(picture.Row(0), picture.Width(), picture.Height(), picture.Width() * 3,
                QImage::Format_BGR888);
}

// The size is in pixels, so text keeps its height on displays of a different DPI. Where the named
// family is missing, the style hint asks Qt for another monospace font.
QFont SmallFont(int pixels = 9) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(pixels);
  return font;
}

QRect Q(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

// y is the intended top of the text. drawText() expects the baseline, hence the added size: y 28
// with size 8 draws on baseline 36.
void Text(QPainter& p, int x, int y, const std::string& text, const QColor& colour, int size = 9) {
  p.setFont(SmallFont(size));
  p.setPen(colour);
  p.drawText(QPoint(x, y + size), QString::fromStdString(text));
}

// A one-pixel outline from drawRect() reaches one pixel beyond the rectangle's size, so the
// rectangle is shrunk to keep the frame inside r. The pen stays kFrame afterwards; callers set
// their own before drawing on.
void Frame(QPainter& p, const QRect& r, const QColor& fill = kPanel) {
  p.fillRect(r, fill);
  p.setPen(kFrame);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Minutes and seconds, such as 125000 ms as "02:05". Negative times count as 0 and the minutes
// wrap at 100, which keeps the text at five characters.
std::string Clock(int32_t ms) {
  char text[16];
  const int32_t s = std::max(ms, 0) / 1000;
  std::snprintf(text, sizeof text, "%02d:%02d", (s / 60) % 100, s % 60);
  return text;
}

void TitleBar(QPainter& p, const TMainLayout& l, const TScreenState& s) {
  const QRect bar = Q(l.TitleBar);
  QLinearGradient g(bar.topLeft(), bar.topRight());
  g.setColorAt(0, s.Active ? QColor(40, 80, 140) : QColor(50, 56, 66));
  g.setColorAt(1, s.Active ? QColor(16, 30, 60) : QColor(30, 34, 40));
  p.fillRect(bar, g);
  p.fillRect(QRect(bar.left() + 2, bar.top() + 3, 12, 10), kHigh);  // the icon area
  Text(p, bar.left() + 22, bar.top() + 2, s.Caption, s.Active ? kText : kLabel, 11);
  const char* boxes[3] = {"_", s.Compact ? "+" : "-", "x"};
  for (int i = 0; i < 3; ++i) {
    // Boxes are 16 wide at a step of 18, counted back from the right edge: with right() at 644
    // they start at 590, 608 and 626.
    const QRect box(bar.right() - 54 + 18 * i, bar.top() + 1, 16, 14);
    Frame(p, box, QColor(24, 36, 60));
    Text(p, box.left() + 5, box.top() + 1, boxes[i], kText, 10);
  }
}

// Each white key is 4 pixels wide, so the 224 used by Panel gives 56 keys, or eight octaves. The
// third and seventh keys of an octave have no black key to their right; ending on a full octave
// therefore also keeps the last black key inside the width.
void Keyboard(QPainter& p, int x, int y, int width) {
  const int keys = width / 4;
  p.fillRect(x, y, width, 14, QColor(210, 220, 230));
  for (int k = 0; k < keys; ++k) {
    p.setPen(QColor(120, 130, 150));
    p.drawLine(x + 4 * k, y, x + 4 * k, y + 13);
    const int inOctave = k % 7;
    if (inOctave != 2 && inOctave != 6) p.fillRect(x + 4 * k + 3, y, 3, 8, QColor(30, 34, 44));
  }
}

void Panel(QPainter& p, const TMainLayout& l, const TScreenState& s) {
  Frame(p, Q(l.Panel), kBack);
  // Track rows of the display area.
  for (int i = 0; i < 8; ++i) {
    const int y = 22 + 34 * i;
    Text(p, 6, y + 1, s.ChannelNames[static_cast<size_t>(i)], kLabel);
    Text(p, 0 + 4, y + 10, "Track.", kDim);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", i + 1);
    Text(p, 34, y + 10, number, s.Mutes[static_cast<size_t>(i)] ? kDim : kText);
    Keyboard(p, 60, y + 6, 224);
  }
  // Volume and tempo.
  Text(p, 299, 28, "Total Volume", kLabel, 8);
  Text(p, 299, 37, VolumeText(s.Volume), kText, 8);
  Frame(p, Q(l.VolumeBar), QColor(10, 12, 20));
  const int lit = VolumeLitColumns(s.Volume);
  // Bars stand on even columns, 32 across 64 pixels. With 10 lit columns those at 0, 2, 4, 6 and 8
  // light up, five bars.
  for (int c = 0; c < 64; c += 2)
    p.fillRect(l.VolumeBar.Left + c, l.VolumeBar.Top + 3, 1, 10, c < lit ? kLit : kDim);
  Text(p, 299, 62, "Trans TEMPO", kLabel, 8);
  Text(p, 299, 71, TempoText(s.Tempo), kText, 8);
  Frame(p, Q(l.TempoBar), QColor(10, 12, 20));
  for (int c = 0; c < 64; c += 2)
    p.fillRect(l.TempoBar.Left + c, l.TempoBar.Top + 3, 1, 10,
               TempoColumnLit(c, s.Tempo) && s.Tempo != 0 ? kHigh : kDim);
  // Play time, loops, clocks.
  Text(p, 371, 30, "X68Sound / WinFMP / PMDWin / SNESAPU", kDim);
  Text(p, 371, 46, "| Play Time", kLabel);
  Text(p, 371, 54, "| (MIN:SEC)", kLabel);
  Text(p, 450, 43, Clock(s.PlayMs), kText, 13);
  Text(p, 567, 46, "| LOOP", kLabel);
  Text(p, 567, 54, "| COUNT", kLabel);
  Text(p, 605, 43, std::to_string(s.LoopCount), kText, 13);
  Text(p, 371, 70, "| TimerB", kLabel);
  Text(p, 534, 70, "| TimerB", kLabel);
  Text(p, 371, 78, "| TotalClock", kLabel);
  Text(p, 534, 78, "|  CYCLE", kLabel);
  // Driver labels.
  Text(p, 348, 106, "Driver", kLabel);
  const std::pair<int, std::string> drivers[] = {
      {383, s.MxdrvName}, {418, "FMP"}, {438, "PMD"}, {458, "SPC"}};
  // Modes 0 and 4 share the first label. A mode outside 0 to 4, such as the initial -1, matches no
  // entry and highlights nothing.
  const int current = s.DriverMode == 4 ? 0 : s.DriverMode;
  for (size_t i = 0; i < 4; ++i)
    Text(p, drivers[i].first, 106, drivers[i].second,
         static_cast<int>(i) == current ? kHigh : kLabel);
  Text(p, 478, 106, std::to_string(s.Rate) + "Hz", kText);
  Text(p, 547, 106, "SPECTRUM ANALYZER", kLabel);
  // Spectrum area and its mode labels.
  Frame(p, QRect(347, 116, 288, 66), QColor(8, 10, 18));
  for (int x = 351; x < 631; x += 9) p.fillRect(x, 178, 7, 2, kDim);
  for (size_t i = 0; i < l.SpectrumLabels.size(); ++i)
    Text(p, l.SpectrumLabels[i].Left + 2, l.SpectrumLabels[i].Top, kSpectrumLabelTexts[i],
         static_cast<int>(i) == s.SpeanaMode ? kHigh : kLabel);
  // Mute display.
  Text(p, 347, 186, "Tr01", kLabel);
  Text(p, 491, 186, "Tr09", kLabel);
  Text(p, 547, 186, "VELOCITY GRAPHICS", kLabel);
  Frame(p, Q(l.MuteDisplay), QColor(8, 10, 18));
  for (int c = 0; c < 16; ++c) {
    const int x = l.MuteDisplay.Left + 18 * c + 2;
    const bool muted = s.Mutes[static_cast<size_t>(c)];
    p.fillRect(x, l.MuteDisplay.Top + 4, 14, 70, muted ? QColor(40, 20, 24) : QColor(16, 30, 40));
    Text(p, x + 1, l.MuteDisplay.Bottom - 20, muted ? "OFF" : "ON", muted ? QColor(200, 80, 80) : kLit, 8);
  }
  Text(p, 307, 261, " PANPOT", kLabel);
  Text(p, 307, 269, " ON/OFF", kLabel);
  Text(p, 307, 277, "PROGRAM", kLabel);
  Text(p, 307, 285, "KEYCODE", kLabel);
}

void TitleStrip(QPainter& p, const TMainLayout& l, const TScreenState& s) {
  Text(p, 11, 300, "NOW PLAYING", kLabel);
  Text(p, 11, 308, " MUSIC DATA>", kLabel);
  Frame(p, Q(l.TitleStrip), QColor(6, 8, 16));
  // save() and restore() confine the clip rectangle to this strip. Without them the seek bar and
  // function bar, painted later with the same painter, would be cut away.
  p.save();
  p.setClipRect(Q(l.TitleStrip).adjusted(2, 0, -2, 0));
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(13);
  p.setFont(font);
  p.setPen(kText);
  p.drawText(Q(l.TitleStrip).adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
             QString::fromStdString(s.Title));
  p.restore();
}

// SeekPixel is used directly as the width of the filled part, starting one pixel inside the frame;
// no limit is applied here, so the caller keeps it within the bar.
void SeekBar(QPainter& p, const TMainLayout& l, const TScreenState& s) {
  const QRect bar = Q(l.SeekBar);
  Frame(p, bar, QColor(8, 10, 18));
  p.fillRect(bar.left() + 1, bar.top() + 4, s.SeekPixel, bar.height() - 8, QColor(60, 140, 200));
}

void FunctionBar(QPainter& p, const TMainLayout& l, const TScreenState& s) {
  const QRect bar = Q(l.FunctionBar);
  Frame(p, bar, QColor(16, 22, 38));
  const auto& buttons = FunctionButtons();
  // Button i of the table is paired with s.Buttons[i], so both must keep the same order and the
  // table may not exceed the 11 states. The rectangles are relative to the bar.
  for (size_t i = 0; i < buttons.size(); ++i) {
    const QRect r = Q(buttons[i].Rect).translated(bar.topLeft());
    const bool lit = s.Buttons[i].Lit;
    Frame(p, r, lit ? QColor(40, 96, 120) : QColor(26, 36, 58));
    p.setFont(SmallFont(9));
    p.setPen(lit ? kHigh : kText);
    p.drawText(r, Qt::AlignCenter, QString::fromStdString(s.Buttons[i].Caption));
  }
  const QRect message = Q(kFuncMessageRect).translated(bar.topLeft());
  p.fillRect(message, QColor(8, 10, 18));
  if (!s.Message.empty()) {
    Text(p, message.left() + 4, message.top() + 3, s.Message, kHigh, 10);
  } else {
    const QRect loop = Q(kFuncLoopRect).translated(bar.topLeft());
    Text(p, loop.left() + 4, loop.top() + 3, s.LoopText, kText, 10);
  }
  const QRect grip = Q(kFuncGripRect).translated(bar.topLeft());
  p.setPen(kLabel);
  for (int d = 4; d < 14; d += 4) p.drawLine(grip.right() - d, grip.bottom() - 1, grip.right() - 1, grip.bottom() - d);
}

}  // namespace

void PaintScreen(TPicture& screen, const TScreenState& state) {
  QImage image = View(screen);
  // Declared after the image so that it is destroyed first, also on the early return: a QPainter
  // must end before the device it paints on goes away.
  QPainter p(&image);
  p.fillRect(image.rect(), kBack);
  const TMainLayout l = MainLayoutFor(state.Height);
  TitleBar(p, l, state);
  if (state.Compact) return;
  Panel(p, l, state);
  TitleStrip(p, l, state);
  SeekBar(p, l, state);
  FunctionBar(p, l, state);
  p.setPen(kFrame);
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));
}

void PaintCompactStrip(TPicture& strip, const TScreenState& state) {
  QImage image = View(strip);
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(16, 22, 38));
  const char* symbols[5] = {"|<", ">", "||", "[]", ">|"};
  for (int i = 0; i < 5; ++i) {
    const QRect r = Q(CompactButtonRect(i));
    Frame(p, r, i == state.PressedCompactButton ? QColor(60, 110, 140) : QColor(26, 36, 58));
    p.setFont(SmallFont(10));
    p.setPen(kText);
    p.drawText(r, Qt::AlignCenter, symbols[i]);
  }
  Frame(p, Q(kCompactTitleRect), QColor(6, 8, 16));
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(kText);
  p.drawText(Q(kCompactTitleRect).adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
             QString::fromStdString(state.Title));
  Text(p, kCompactTimeRect.Left, kCompactTimeRect.Top + 1, CompactTimeText(state.PlayMs), kHigh, 12);
}

void PaintFileList(TPicture& list, const TListView& view) {
  QImage image = View(list);
  QPainter p(&image);
  // Two pixels separate the rows from the scroll bar: a list 300 wide has rows of 281 and the bar
  // from 283 to 299.
  const int width = list.Width() - kListScrollWidth - 2;
  p.fillRect(image.rect(), QColor(8, 12, 24));
  QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
  font.setPixelSize(std::max(view.RowHeight - 3, 8));
  p.setFont(font);
  for (size_t i = 0; i < view.Rows.size(); ++i) {
    const TListRowView& row = view.Rows[i];
    const int y = static_cast<int>(i) * view.RowHeight;
    const QRect r(0, y, width, view.RowHeight);
    if (row.Selected) p.fillRect(r, view.Focused ? QColor(40, 80, 130) : QColor(34, 44, 66));
    else if (row.Playing) p.fillRect(r, QColor(50, 40, 20));
    // The style follows the row number in the whole list, not the position on screen, so a
    // separator keeps its style while the list scrolls.
    p.setPen(QPen(QColor(30, 44, 66), 1, (view.FirstRow + static_cast<int>(i)) % 2 ? Qt::SolidLine : Qt::DotLine));
    p.drawLine(0, y + view.RowHeight - 1, width, y + view.RowHeight - 1);
    const QColor colours[4] = {QColor(8, 12, 24), QColor(120, 200, 120), QColor(230, 200, 110), kText};
    // Kinds of 3 and above share the last colour. Kind 0 has the colour of the background, so its
    // text does not show on a plain row.
    p.setPen(row.Playing && !row.Selected ? kHigh : colours[std::min<int>(row.Kind, 3)]);
    p.drawText(r.adjusted(2, 1, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(row.Text));
  }
  // The scroll bar.
  const QRect track(width + 2, 0, kListScrollWidth, list.Height());
  Frame(p, track, QColor(16, 22, 38));
  const int visible = std::max<int>(static_cast<int>(view.Rows.size()), 1);
  if (view.RowCount > visible) {
    // With a 280 pixel track, 20 visible rows of 100 give a thumb of 56. The remaining 224 pixels
    // are divided over 80 scroll steps, so FirstRow 80 puts the thumb at the very bottom. The
    // minimum of 10 keeps it visible in long lists.
    const int h = std::max(track.height() * visible / view.RowCount, 10);
    const int top = (track.height() - h) * view.FirstRow / std::max(view.RowCount - visible, 1);
    p.fillRect(track.left() + 3, top + 2, kListScrollWidth - 6, h - 4, kFrame);
  } else {
    p.fillRect(track.left() + 3, 2, kListScrollWidth - 6, track.height() - 4, kDim);
  }
}

void PaintFloatingFrame(TPicture& frame) {
  QImage image = View(frame);
  QPainter p(&image);
  Frame(p, image.rect(), kBack);
  p.fillRect(2, 2, image.width() - 4, 12, QColor(30, 50, 80));
  Text(p, 6, 3, "FILE LIST", kLabel);
  p.setPen(kLabel);
  for (int d = 4; d < 14; d += 4)
    p.drawLine(image.width() - d - 2, image.height() - 3, image.width() - 3, image.height() - d - 2);
}

void PaintSplash(TPicture& splash, const std::vector<std::string>& lines) {
  QImage image = View(splash);
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(0, 0, 0));
  p.setPen(Qt::white);
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));
  // Lines stand 16 pixels apart, the first on baseline 18, and are not wrapped; the caller must
  // make the picture large enough.
  for (size_t i = 0; i < lines.size(); ++i)
    Text(p, 2, 16 * static_cast<int>(i) + 6, lines[i], kText, 12);
}

}  // namespace hibiki::app
