// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtFiles.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hibiki::art {
namespace {

// Assembles each output file as a byte string in memory and hands it to Save, which throws when
// writing fails. Put16 and Put32 append numbers low byte first, as BMP and cursor files need, and
// both BMP writers share BmpHeaders, differing in row width and palette. GlyphSheetFromBdf goes
// the other way, reading a text font line by line and setting pixels in one wide grey picture.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 255);
  out += static_cast<char>(v >> 8 & 255);
}
// The low half goes first, so 0x12345678 is written as 78 56 34 12.
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also catches a failed open, since writing to a failed stream leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// File header and BITMAPINFOHEADER of a bottom-up picture.
std::string BmpHeaders(int w, int h, int bits, uint32_t paletteBytes, uint32_t dataBytes) {
  std::string out = "BM";
  // Pixels start after the 14-byte file header, the 40-byte info header and the palette: at 54 for
  // 24-bit pictures, at 1078 with the grey palette.
  const uint32_t offset = 14 + 40 + paletteBytes;
  Put32(out, offset + dataBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(w));
  // A positive height marks the rows as bottom-up, which is why the writers loop from h - 1 down
  // to 0.
  Put32(out, static_cast<uint32_t>(h));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);
  Put32(out, dataBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, bits == 8 ? 256 : 0);
  Put32(out, 0);
  return out;
}

}  // namespace

void WriteBmp(const std::string& path, const TPicture& picture) {
  const int w = picture.Width(), h = picture.Height();
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
  const int stride = (w * 3 + 3) & ~3;
  std::string out = BmpHeaders(w, h, 24, 0, static_cast<uint32_t>(stride * h));
  for (int y = h - 1; y >= 0; --y) {
    // Copied byte for byte, so the picture's rows must already hold blue, green, red, the order of
    // a 24-bit BMP.
    out.append(reinterpret_cast<const char*>(picture.Row(y)), static_cast<size_t>(w) * 3);
    out.append(static_cast<size_t>(stride - w * 3), '\0');
  }
  Save(path, out);
}

void WriteGreyBmp(const std::string& path, const TGreyPicture& picture) {
  const int w = picture.Width(), h = picture.Height();
  const int stride = (w + 3) & ~3;
  std::string out = BmpHeaders(w, h, 8, 1024, static_cast<uint32_t>(stride * h));
  for (int i = 0; i < 256; ++i) {
    // Blue, green and red all equal the index, so a pixel's value is its grey level. The fourth
    // byte of a palette entry is reserved.
    out.append(3, static_cast<char>(i));
    out += '\0';
  }
  for (int y = h - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(picture.Row(y)), static_cast<size_t>(w));
    out.append(static_cast<size_t>(stride - w), '\0');
  }
  Save(path, out);
}

void WriteCursor(const std::string& path, const TPicture& colour, const TGreyPicture& alpha,
                 int hotX, int hotY) {
  const int size = 32;
  std::string pixels, mask;
  // Both pictures are read over the full 32 x 32 area, bottom row first as in a BMP.
  for (int y = size - 1; y >= 0; --y) {
    uint32_t bits = 0;
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = colour.Pixel(x, y);
      const uint8_t a = alpha.At(x, y);
      pixels += static_cast<char>(p[0]);
      pixels += static_cast<char>(p[1]);
      pixels += static_cast<char>(p[2]);
      pixels += static_cast<char>(a);
      // Each pixel shifts the earlier ones up, so x = 0 ends in bit 31. A set bit marks a
      // transparent pixel.
      bits = bits << 1 | (a == 0 ? 1u : 0u);
    }
    // Writes the highest byte first, so the leftmost pixels come first. 32 pixels make exactly
    // four bytes, so mask rows need no padding.
    for (int s = 24; s >= 0; s -= 8) mask += static_cast<char>(bits >> s & 255);
  }
  std::string image;
  Put32(image, 40);
  Put32(image, size);
  // The header's height covers the colour rows and the mask rows together, hence 64.
  Put32(image, size * 2);
  Put16(image, 1);
  Put16(image, 32);
  Put32(image, 0);
  // 4096 bytes of colour and 128 of mask, 4224 in all.
  Put32(image, static_cast<uint32_t>(pixels.size() + mask.size()));
  for (int i = 0; i < 4; ++i) Put32(image, 0);
  image += pixels + mask;
  std::string out;
  Put16(out, 0);
  Put16(out, 2);  // cursor
  Put16(out, 1);
  out += static_cast<char>(size);
  out += static_cast<char>(size);
  out += '\0';
  out += '\0';
  // In a cursor's directory entry these two fields hold the hot spot.
  Put16(out, static_cast<uint32_t>(hotX));
  Put16(out, static_cast<uint32_t>(hotY));
  Put32(out, static_cast<uint32_t>(image.size()));
  // The image follows the 6-byte header and the single 16-byte directory entry.
  Put32(out, 6 + 16);
  Save(path, out + image);
}

TGreyPicture GlyphSheetFromBdf(const std::string& bdfPath, int cellWidth, int cellHeight, int first,
                               int last) {
  std::ifstream in(bdfPath);
  if (!in) throw std::runtime_error("cannot read " + bdfPath);
  TGreyPicture sheet((last - first + 1) * cellWidth, cellHeight);
  // The reader's state between lines. row is -1 outside a bitmap and otherwise the index of the
  // next bitmap line; ascent falls back to the cell height if the font gives none.
  int ascent = cellHeight, encoding = -1, bw = 0, bh = 0, bx = 0, by = 0, row = -1;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "FONT_ASCENT") {
      words >> ascent;
    } else if (key == "ENCODING") {
      words >> encoding;
    } else if (key == "BBX") {
      words >> bw >> bh >> bx >> by;
    } else if (key == "BITMAP") {
      row = 0;
    } else if (key == "ENDCHAR") {
      row = -1;
    } else if (row >= 0) {
      const uint32_t bits = static_cast<uint32_t>(std::stoul(key, nullptr, 16));
      // Bits are counted from the number of hex digits because lines are padded on the right: A0
      // holds 8 bits, so the leftmost pixel is bit 7.
      const int nibbles = static_cast<int>(key.size()) * 4;
      // Turns the BDF baseline-relative box into a row from the top of the cell: with ascent 14,
      // by -2 and bh 16, the first line lands on 14 + 2 - 16 = 0.
      const int y = ascent - by - bh + row;
      if (encoding >= first && encoding <= last && y >= 0 && y < cellHeight) {
        for (int b = 0; b < bw; ++b) {
          const int x = bx + b;
          // Pixels outside the cell are dropped, or they would land in a neighbouring glyph.
          if (x < 0 || x >= cellWidth || !(bits >> (nibbles - 1 - b) & 1)) continue;
          sheet.Row(y)[(encoding - first) * cellWidth + x] = 255;
        }
      }
      // Clipped lines count too, so that the lines after them keep their height.
      ++row;
    }
  }
  return sheet;
}

}  // namespace hibiki::art
