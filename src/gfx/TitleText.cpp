// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/TitleText.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "util/Cp932Text.h"

namespace hibiki {

namespace {

// Draws titles of one- and two-byte characters cell by cell, with escape sequences changing their
// look on the way. DrawTitleText selects the font and walks the text: an escape goes through
// ApplyEscape, which returns new attributes, and a character becomes a style for DrawGlyph, which
// blends the font pack's glyph into the picture. One font is held at a time; ReleaseFont saves a
// modified pack before another font replaces it and on destruction. SelectFont can also raise a
// notice, which TakeNotice hands out once.
constexpr char kEsc = 27;
// Counts the characters after the escape byte, the closing one included.
constexpr size_t kMaxEscapeLength = 15;

bool EndsEscape(char c) {
  // isalpha is undefined for negative values, which bytes above 127 are where char is signed,
  // hence the cast.
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '@' || c == '*';
}

// The numbers of a "[n;n;...m" sequence; nothing for any other sequence.
std::optional<std::vector<int>> SgrNumbers(const std::string& sequence) {
  if (sequence.size() < 2 || sequence.front() != '[' || sequence.back() != 'm') return std::nullopt;
  std::vector<int> numbers;
  int value = 0;
  for (size_t i = 1; i + 1 < sequence.size(); ++i) {
    const char c = sequence[i];
    if (c == ';') {
      numbers.push_back(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      // Stops taking digits after the third, so a long run cannot overflow: "12345" gives 123.
      if (value < 100) value = value * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  // The last number has no semicolon behind it. This also makes "[m" a single 0, and "[;1m"
  // becomes 0 and 1.
  numbers.push_back(value);
  return numbers;
}

void ApplyX68Number(TTextAttributes& a, int n, uint32_t given) {
  static constexpr uint32_t kColours[4] = {0x000000, 0x00E3E7, 0xE7E300, 0xFFFFFF};
  if (n == 0) {
    a = TTextAttributes{};
    // The reset also wipes the text colour, so the title's own colour is put back.
    a.Text = given;
  } else if (n == 1) {
    // Here 1 and 7 toggle, so a second one undoes the first; in ApplyPc98Number they only switch
    // on.
    a.Bold = !a.Bold;
  } else if (n == 7) {
    a.Reverse = !a.Reverse;
  } else if (n >= 30 && n <= 47 && n % 10 <= 7 && n != 38 && n != 39) {
    // 35 gives entry 5 % 4 = 1 with bold, 42 gives entry 2 with reverse.
    a.Text = kColours[n % 10 % 4];
    // 34-37 and 44-47 turn bold on, 40-47 reverse; a bold set by an earlier
    // number of the same sequence stays ("[1;31m" is bold).
    if (n % 10 >= 4) a.Bold = true;
    // A number from 30 to 37 therefore also ends a reverse set earlier by 7.
    a.Reverse = n >= 40;
  }
}

void ApplyPc98Number(TTextAttributes& a, int n, uint32_t given) {
  static constexpr uint32_t kColours[8] = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF,
                                           0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};
  // ANSI order (black, red, green, yellow, blue, magenta, cyan, white) onto the
  // table above.
  static constexpr int kAnsi[8] = {0, 1, 4, 5, 2, 3, 6, 7};
  switch (n) {
    case 0:
      a = TTextAttributes{};
      a.Text = given;
      return;
    case 1: a.Bold = true; return;
    case 2: a.VerticalLines = true; return;
    case 4: a.Underline = true; return;
    case 5:
    case 7: a.Reverse = true; return;
    case 8: a.Secret = true; return;
    default: break;
  }
  if (n >= 16 && n <= 23) {
    // 16-23 index the table directly while 30-37 go through kAnsi: 18 and 34 both reach entry 2,
    // 0xFF0000, which is blue in this byte order.
    a.Text = kColours[n - 16];
  } else if (n >= 30 && n <= 37) {
    a.Text = kColours[kAnsi[n - 30]];
  } else if (n >= 40 && n <= 47) {
    // The colour goes into Text, not Back; with Reverse set, DrawTitleText swaps the two and it
    // shows as the background.
    a.Text = kColours[kAnsi[n - 40]];
    a.Reverse = true;
  }
}

}  // namespace

TTextAttributes ApplyEscape(const TTextAttributes& before, const std::string& sequence, int mode,
                            uint32_t givenColour) {
  TTextAttributes reset;
  reset.Text = givenColour;
  // In mode 0 any sequence, even one without numbers, returns to the plain look.
  if (mode == 0) return reset;
  const auto numbers = SgrNumbers(sequence);
  if (!numbers) return before;
  // Mode 2 starts each sequence afresh, so "[4m" then "[7m" leaves only reverse; the other modes
  // build on what went before.
  TTextAttributes a = mode == 2 ? reset : before;
  for (int n : *numbers) {
    if (mode == 1)
      ApplyX68Number(a, n, givenColour);
    else
      ApplyPc98Number(a, n, givenColour);
  }
  return a;
}

bool DrawGlyph(TPicture& picture, int x, int y, TFontPack& pack, IGlyphRasteriser& rasteriser,
               uint16_t code, const TGlyphStyle& style) {
  const int s = pack.Size();
  const int width = pack.CellWidth(code);
  // A cell not wholly inside the picture is skipped and still counts as success; false is kept for
  // a glyph the pack cannot supply.
  if (x < 0 || y < 0 || x + width > picture.Width() || y + s > picture.Height()) return true;
  const std::vector<uint8_t>* glyph = pack.Glyph(code, rasteriser);
  if (glyph == nullptr) return false;
  const bool white = style.Text == 0xFFFFFF;
  const uint8_t text[3] = {BlueOf(style.Text), GreenOf(style.Text), RedOf(style.Text)};
  const uint8_t back[3] = {BlueOf(style.Back), GreenOf(style.Back), RedOf(style.Back)};
  for (int row = 0; row < s; ++row) {
    // Glyph rows are s bytes apart even for a half-width cell, of which only the first width bytes
    // are used.
    const uint8_t* classes = glyph->data() + static_cast<size_t>(row * s);
    for (int col = 0; col < width; ++col) {
      int g = pack.Alpha(classes[col]);
      // Bold adds the alpha of the pixel to the right, held to 255; the last column has no
      // neighbour and stays as it is.
      if (style.Bold && col + 1 < width) g = std::min(255, g + pack.Alpha(classes[col + 1]));
      uint8_t* p = picture.Pixel(x + col, y + row);
      for (int ch = 0; ch < 3; ++ch) {
        const int b = style.Transparent ? p[ch] : back[ch];
        // White takes g unscaled, since 255 * 255 / 256 would give only 254. Otherwise g 128, text
        // 200 over 100 gives 127 * 100 / 256 + 100 = 149.
        const int over = white ? g : g * text[ch] / 256;
        p[ch] = static_cast<uint8_t>(std::min(255, (255 - g) * b / 256 + over));
      }
    }
  }
  if (style.VerticalLines) {
    // At size 16 the lines fall on columns 3 and 11; a half-width cell of 8 gets only the first.
    for (int col : {s / 4 - 1, 3 * (s / 4) - 1})
      if (col >= 0 && col < width)
        for (int row = 0; row < s; ++row) picture.SetColour(x + col, y + row, style.Text);
  }
  if (style.Underline)
    for (int col = 0; col < width; ++col) picture.SetColour(x + col, y + s - 1, style.Text);
  return true;
}

TTitleText::TTitleText(std::filesystem::path dataFolder, TFontMatcher matcher)
    : dataFolder_(std::move(dataFolder)), matcher_(std::move(matcher)) {}

TTitleText::~TTitleText() { ReleaseFont(); }

void TTitleText::SelectFont(const std::string& name) {
  if (pack_ && pack_->FontName() == name) return;
  ReleaseFont();
  auto loaded = TFontPack::Load(FontCacheFile(dataFolder_, name));
  // A cached pack is taken only if it names this very font; otherwise an empty one is begun.
  if (loaded && loaded->FontName() == name)
    pack_ = std::move(loaded);
  else
    pack_.emplace(name);
  // Needed even with a cached pack, because DrawGlyph hands the rasteriser to the pack with every
  // glyph it asks for.
  font_ = matcher_(name);
  if (!font_.HasJapanese && !noticeGiven_) noticePending_ = true;
}

void TTitleText::ReleaseFont() {
  if (!pack_) return;
  // Saving must come before the reset, which drops both the glyphs and the name the cache file is
  // found by.
  if (pack_->Modified()) pack_->Save(FontCacheFile(dataFolder_, pack_->FontName()));
  pack_.reset();
  font_ = TFontMatch{};
}

std::optional<std::string> TTitleText::TakeNotice() {
  if (!noticePending_) return std::nullopt;
  noticePending_ = false;
  noticeGiven_ = true;
  return std::string(kNoJapaneseFontNotice);
}

void TTitleText::DrawTitleText(TPicture& picture, int x, int y, const std::string& fontName,
                               int escapeMode, bool clearFirst, uint32_t brush, uint32_t colour,
                               const std::string& text, int maxWidth) {
  // Sets pack_, which the code below dereferences. The background is cleared before the rasteriser
  // test, so an old title vanishes even when no font can draw the new one.
  SelectFont(fontName);
  if (clearFirst) picture.Fill(brush);
  if (!font_.Rasteriser) return;
  const int half = pack_->Size() / 2;
  // The limit is a position measured from the picture's left edge, not a width counted from x.
  const int limit = maxWidth < 0 ? picture.Width() : maxWidth;
  TTextAttributes attributes;
  attributes.Text = colour;
  int column = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == kEsc) {
      size_t j = i + 1;
      std::string sequence;
      // Reads up to 16 characters, one more than allowed, so an overlong sequence can be told from
      // one of exactly 15. Whatever was read is skipped, applied or not.
      while (j < text.size() && sequence.size() < kMaxEscapeLength + 1) {
        sequence.push_back(text[j++]);
        if (EndsEscape(sequence.back())) break;
      }
      if (!sequence.empty() && EndsEscape(sequence.back()) && sequence.size() <= kMaxEscapeLength)
        attributes = ApplyEscape(attributes, sequence, escapeMode, colour);
      i = j;
      continue;
    }
    const auto lead = static_cast<uint8_t>(c);
    // A single byte sits in the high half: 0x41 becomes 0x4100, while the pair 0x82 0xA0 becomes
    // 0x82A0. A lead byte at the very end of the text is handled as a single one.
    uint16_t code = static_cast<uint16_t>(lead << 8);
    size_t length = 1;
    if (!IsSingleByteChar(lead) && i + 1 < text.size()) {
      code = static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(text[i + 1]));
      length = 2;
    }
    const int columns = pack_->CellWidth(code) / half;
    // Ends the title at the first cell that does not fit, so no character is drawn in part.
    if (x + (column + columns) * half > limit) break;

    TGlyphStyle style;
    style.Text = attributes.Reverse ? attributes.Back : attributes.Text;
    style.Back = attributes.Reverse ? attributes.Text : attributes.Back;
    // Comes after the swap, so hidden text takes the background in force, and its underline and
    // vertical lines vanish with it.
    if (attributes.Secret) style.Text = style.Back;
    // A background of 0 lets the picture show through instead of being painted black.
    style.Transparent = style.Back == 0;
    style.Bold = attributes.Bold;
    style.Underline = attributes.Underline;
    style.VerticalLines = attributes.VerticalLines;
    // The result is ignored and the column advances regardless, so a missing glyph leaves a gap
    // and the rest keeps its place.
    DrawGlyph(picture, x + column * half, y, *pack_, *font_.Rasteriser, code, style);
    column += columns;
    i += length;
  }
}

}  // namespace hibiki
