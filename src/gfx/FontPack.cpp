// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/FontPack.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "gfx/GlyphCodec.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"

namespace hibiki {

namespace {

constexpr int kMinGlyphSize = 4;
constexpr int kMaxGlyphSize = 64;

// Reads the file's fields from memory; any read past the end marks it damaged.
class TCursor {
 public:
  // The cursor keeps a reference, so the bytes must outlive it.
  explicit TCursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  bool Damaged() const { return damaged_; }
  uint8_t Byte() {
    if (pos_ >= bytes_.size()) {
      // The flag is never reset and reads past the end give 0, so a caller can read several fields
      // in a row and test Damaged once afterwards.
      damaged_ = true;
      return 0;
    }
    return bytes_[pos_++];
  }
  uint16_t Word() {
    // The low byte comes first in the file. It is read in its own statement because the order in
    // which the operands of '|' are evaluated is not fixed.
    const uint8_t lo = Byte();
    return static_cast<uint16_t>(lo | Byte() << 8);
  }
  std::string Str() {
    const size_t n = Byte();
    // The length byte is checked against what is left before anything is copied, and on a failure
    // the position stays just after that byte.
    if (pos_ + n > bytes_.size()) {
      damaged_ = true;
      return {};
    }
    std::string s(bytes_.begin() + static_cast<long>(pos_),
                  bytes_.begin() + static_cast<long>(pos_ + n));
    pos_ += n;
    return s;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
  bool damaged_ = false;
};

}  // namespace

TFontPack::TFontPack(std::string fontName) : fontName_(std::move(fontName)) {}

std::optional<TFontPack> TFontPack::Load(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(file.string(), bytes)) return std::nullopt;
  return Parse(bytes);
}

std::optional<TFontPack> TFontPack::Parse(const std::vector<uint8_t>& bytes) {
  TCursor c(bytes);
  const int size = c.Byte();
  std::string name = c.Str();
  const uint8_t layout = c.Byte();
  // The layout flag heads a group of eight bytes. The other seven are read past, and Save fills
  // them with 0xFF.
  for (int i = 1; i < 8; ++i) c.Byte();
  std::array<uint8_t, 4> levels{};
  for (auto& level : levels) level = c.Byte();
  if (c.Damaged() || size < kMinGlyphSize || size > kMaxGlyphSize) return std::nullopt;
  if (layout != kLineLayoutFlag) return std::nullopt;  // glyphs of an earlier layout

  TFontPack pack(std::move(name));
  pack.size_ = size;
  pack.levels_ = levels;
  // Codes must rise strictly, which also rules out a glyph stored twice. Starting at -1 lets code
  // 0 be the first one.
  int previous = -1;
  while (!c.AtEnd()) {
    const uint16_t code = c.Word();
    const uint8_t k = c.Byte();
    const uint16_t count = c.Word();
    // The count is in symbols, stored two to a byte, so an odd one cannot come from a sound file.
    if (c.Damaged() || code <= previous || count % 2 != 0) return std::nullopt;
    auto data = std::make_unique<TFontData>();
    data->K = k;
    data->Symbols.reserve(count);
    for (int i = 0; i < count / 2; ++i) {
      const uint8_t b = c.Byte();
      // The high half is the earlier symbol: 0xA3 gives 10, then 3. Save packs them in the same
      // order.
      data->Symbols.push_back(b >> 4);
      data->Symbols.push_back(b & 15);
    }
    // Every stream is checked now: a glyph that would not decode is a damaged file.
    if (c.Damaged() || !DecodeGlyph(data->Symbols, size, k)) return std::nullopt;
    pack.glyphs_[code] = std::move(data);
    previous = code;
  }
  return pack;
}

// Writes the layout that Parse reads, field for field, so a change to one needs the same change in
// the other. The file is written under a temporary name and renamed, which leaves the old cache in
// place when writing fails.
bool TFontPack::Save(const std::filesystem::path& file) {
  std::vector<uint8_t> out;
  out.push_back(static_cast<uint8_t>(size_));
  // The name's length is stored in a single byte, so a longer name is cut to 255 bytes.
  const std::string name = fontName_.substr(0, 255);
  out.push_back(static_cast<uint8_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(kLineLayoutFlag);
  out.insert(out.end(), 7, 0xFF);
  out.insert(out.end(), levels_.begin(), levels_.end());
  // Walking the table by index writes the codes in rising order, as Parse demands.
  for (size_t code = 0; code < glyphs_.size(); ++code) {
    const TFontData* g = glyphs_[code].get();
    if (g == nullptr) continue;
    out.push_back(static_cast<uint8_t>(code));
    out.push_back(static_cast<uint8_t>(code >> 8));
    out.push_back(g->K);
    out.push_back(static_cast<uint8_t>(g->Symbols.size()));
    out.push_back(static_cast<uint8_t>(g->Symbols.size() >> 8));
    for (size_t i = 0; i + 1 < g->Symbols.size(); i += 2)
      out.push_back(static_cast<uint8_t>(g->Symbols[i] << 4 | g->Symbols[i + 1]));
  }

  std::error_code ec;
  // The error is not looked at here: if the folder is missing, opening the temporary file fails
  // and the flush test below reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  auto temporary = file;
  temporary += ".tmp";
  {
    std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!o.flush()) {
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // Cleared only after the rename, so after a failed save the pack still counts as modified.
  modified_ = false;
  return true;
}

size_t TFontPack::GlyphCount() const {
  size_t n = 0;
  for (const auto& g : glyphs_) n += g != nullptr;
  return n;
}

bool TFontPack::Has(uint16_t code) const { return glyphs_[code] != nullptr; }

uint8_t TFontPack::Alpha(uint8_t glyphClass) const {
  if (glyphClass == kGlyphEmpty) return 0;
  // Grey classes start at 1, so class 1 takes levels_[0].
  if (IsGreyClass(glyphClass)) return levels_[static_cast<size_t>(glyphClass - 1)];
  return 255;
}

int TFontPack::CellWidth(uint16_t code) const {
  const auto lead = static_cast<uint8_t>(code >> 8);
  // A single-byte character is kept in the high byte with a low byte of 0: 'A' is 0x4100. At size
  // 16 it gets a cell 8 wide, as do the X68 codes, and other codes get 16.
  const bool single = (code & 0xFF) == 0 && IsSingleByteChar(lead);
  return single || IsX68LeadByte(lead) ? size_ / 2 : size_;
}

// Works in two lazy steps: a missing glyph is rendered and compressed into its slot, and a slot
// without pixels is decoded. Glyphs from a file thus need no rasteriser and are decoded on first
// use. The pointer returned leads into the pack's own storage, so the caller must not free it.
const std::vector<uint8_t>* TFontPack::Glyph(uint16_t code, IGlyphRasteriser& rasteriser) {
  auto& slot = glyphs_[code];
  if (slot == nullptr) {
    auto encoded = CompressGlyph(Render(code, rasteriser), size_, antialias_);
    ++rendered_;
    // The slot stays empty after a failed compression, so the next request for this code renders
    // again. The counter has already gone up by then.
    if (!encoded) return nullptr;
    slot = std::make_unique<TFontData>();
    slot->K = encoded->K;
    slot->Symbols = std::move(encoded->Symbols);
    modified_ = true;
  }
  if (slot->Decoded.empty()) {
    auto decoded = DecodeGlyph(slot->Symbols, size_, slot->K);
    if (!decoded) return nullptr;
    slot->Decoded = std::move(*decoded);
  }
  return &slot->Decoded;
}

// Draws the character at twice the cell size, fits it to the cell's width and reduces it to one
// class per cell pixel. The result has size_ * size_ classes, row by row, even for half-width
// characters.
std::vector<uint8_t> TFontPack::Render(uint16_t code, IGlyphRasteriser& rasteriser) const {
  const int s = size_;
  // Room for a glyph wider than its cell (a proportional face's "W"), which is
  // then narrowed into the cell rather than cut.
  TGreyPicture work(4 * s, 2 * s);
  const auto lead = static_cast<uint8_t>(code >> 8);
  const auto trail = static_cast<uint8_t>(code);
  // The line is drawn between the cell's first and last rows, which stay blank
  // (the reduction reads one work row above and below each cell row): a strip
  // or list row of S pixels with a frame or rule along its edge still shows
  // underscores and descenders whole.
  const int top = 2 * kGlyphLineMargin + 1, line = 2 * s - 2 * top;
  if (IsX68LeadByte(lead)) {
    const std::string mapped =
        ConvertX68Chars(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    // 0x80 is drawn at cell height and reduced row for row; the quarter-size
    // codes 0xF0..0xF3 take the upper or the lower half of the line.
    if (lead == 0x80)
      rasteriser.DrawText(work, 0, 2 * kGlyphLineMargin, s - 3 * kGlyphLineMargin,
                          Cp932ToUtf8(mapped));
    else
      rasteriser.DrawText(work, 0, lead >= 0xF2 ? top + line / 2 : top, line / 2,
                          Cp932ToUtf8(mapped));
  } else if (trail == 0 && IsSingleByteChar(lead)) {
    // Control characters draw nothing, so their glyph is blank.
    if (lead >= 0x20)
      rasteriser.DrawText(work, 0, top, line,
                          Cp932ToUtf8(std::string(1, static_cast<char>(lead))));
  } else {
    rasteriser.DrawText(
        work, 0, top, line,
        Cp932ToUtf8(std::string{static_cast<char>(lead), static_cast<char>(trail)}));
  }

  // The width is doubled because the work picture has two columns for each cell column.
  const TGreyPicture fitted = FitToCell(work, 2 * CellWidth(code));
  auto on = [&](int x, int y) {
    return x >= 0 && x < 2 * s && y >= 0 && y < 2 * s && fitted.At(x, y) != 0;
  };
  std::vector<uint8_t> classes(static_cast<size_t>(s) * static_cast<size_t>(s), kGlyphEmpty);
  for (int y = 0; y < s; ++y) {
    const bool x68Row = lead == 0x80;
    // Normally cell row y looks at work row 2y and its neighbours: row 5 reads rows 10, 9 and 11.
    // Lead byte 0x80 was drawn at cell height, so there row 5 reads rows 5, 5 and 6.
    const int centre = x68Row ? y : 2 * y;
    const int above = x68Row ? y : std::max(2 * y - 1, 0);
    const int below = x68Row ? y + 1 : 2 * y + 1;
    for (int x = 0; x < s; ++x) {
      const int cx = 2 * x;
      // Five samples form a plus: centre, right, above, below and, on the next line, left. The
      // first column has no left neighbour and counts its centre twice, so the total still reaches
      // 5.
      int count = on(cx, centre) + on(cx + 1, centre) + on(cx, above) + on(cx, below);
      count += x == 0 ? on(cx, centre) : on(cx - 1, centre);
      uint8_t c = kGlyphEmpty;
      // With smoothing, 5 hits are full and 1 to 4 hits give grey steps 0 to 3, one for each of
      // the four levels. Without it, three of the five samples are needed for a set pixel.
      if (antialias_)
        c = count == 5 ? kGlyphFull : count > 0 ? GreyClass(count - 1) : kGlyphEmpty;
      else
        c = count > 2 ? kGlyphFull : kGlyphEmpty;
      classes[static_cast<size_t>(y * s + x)] = c;
    }
  }
  return classes;
}

// Finds how far the ink reaches and squeezes it only if it is wider than the cell, so narrower
// glyphs keep their shape. The result is square, as wide as the work picture is high.
TGreyPicture FitToCell(const TGreyPicture& work, int cellWidth) {
  int extent = 0;
  for (int y = 0; y < work.Height(); ++y)
    for (int x = work.Width() - 1; x >= extent; --x)
      if (work.At(x, y) != 0) {
        // The extent is one past the rightmost inked column so far. Later rows are scanned only
        // down to it, since ink further left cannot change it.
        extent = x + 1;
        break;
      }
  TGreyPicture fitted(work.Height(), work.Height());
  const bool narrow = extent > cellWidth && cellWidth > 0;
  for (int y = 0; y < work.Height(); ++y)
    for (int x = 0; x < extent; ++x)
      if (work.At(x, y) != 0) {
        // With an extent of 40 and a cell of 32, column 10 goes to 8 and column 39 to 31. Columns
        // that fall together are merged, so thin strokes are not lost.
        const int to = narrow ? x * cellWidth / extent : x;
        if (to < fitted.Width()) fitted.Row(y)[to] = 255;
      }
  return fitted;
}

std::filesystem::path FontCacheFile(const std::filesystem::path& dataFolder,
                                    const std::string& fontName) {
  // An empty name becomes "_", which also gives front() below a character to look at.
  std::string safe = fontName.empty() ? std::string("_") : fontName;
  for (char& ch : safe)
    if (ch == '/' || ch == '\\' || static_cast<uint8_t>(ch) < 0x20) ch = '_';
  // With separators already replaced, "../x" has become ".._x" and ends as "_._x", a plain,
  // unhidden name inside the cache folder.
  if (safe.front() == '.') safe.front() = '_';
  return dataFolder / "FontCache" / (safe + ".fpk");
}

}  // namespace hibiki
