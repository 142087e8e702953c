// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/CursorFile.h"

#include "util/QDArc.h"

namespace hibiki {
namespace {

// Decodes the first image of a Windows cursor file into top-down ARGB pixels. ParseCursorFile
// checks the directory entry, then the bitmap header, then works out where palette, colour rows
// and mask rows lie; a single size check on the end of the mask must pass before the pixel loop,
// which indexes without further tests. LoadProgramCursor takes the bytes from the program archive
// and hands them to the same parser. Both report failure as an empty result with the reason in
// error.
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 256;

// Little-endian read without a bounds check: the caller must already know that at + 1 lies inside
// the data.
uint16_t U16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}
uint32_t U32(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
         static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}
int32_t S32(std::span<const uint8_t> d, size_t at) { return static_cast<int32_t>(U32(d, at)); }

// Fills error and returns the empty result together, so that each check can leave the parser in
// one statement.
std::optional<TCursorImage> Fail(std::string& error, const char* reason) {
  error = std::string("Hibiki.cur: ") + reason;
  return std::nullopt;
}

}  // namespace

std::optional<TCursorImage> ParseCursorFile(std::span<const uint8_t> data, std::string& error) {
  if (data.size() < kDirectorySize + kEntrySize) return Fail(error, "too short for a cursor file");
  if (U16(data, 0) != 0 || U16(data, 2) != 2) return Fail(error, "not a cursor file");
  if (U16(data, 4) == 0) return Fail(error, "no image");
  const size_t entry = kDirectorySize;
  // In a cursor's directory entry the words at offsets 4 and 6 hold the hot spot.
  const int hotX = U16(data, entry + 4);
  const int hotY = U16(data, entry + 6);
  const uint64_t imageSize = U32(data, entry + 8);
  const uint64_t imageOffset = U32(data, entry + 12);
  // Comparing the offset first keeps the subtraction from wrapping. With 100 bytes of data and
  // offset 90, an image size of 20 exceeds the 10 left and is refused.
  if (imageOffset > data.size() || imageSize > data.size() - imageOffset)
    return Fail(error, "image outside the file");
  const std::span<const uint8_t> image =
      data.subspan(static_cast<size_t>(imageOffset), static_cast<size_t>(imageSize));
  if (image.size() >= 4 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' &&
      image[3] == 'G')
    return Fail(error, "PNG images are not supported");
  // Guarantees the fixed header fields read below, the last of which ends at byte 36.
  if (image.size() < kInfoHeaderSize) return Fail(error, "image header cut off");
  const uint32_t headerSize = U32(image, 0);
  const int32_t width = S32(image, 4);
  // The stored height counts the colour rows and the mask rows together, so 64 means a cursor 32
  // rows high; an odd value is refused.
  const int32_t doubleHeight = S32(image, 8);
  const uint16_t planes = U16(image, 12);
  const uint16_t bits = U16(image, 14);
  const uint32_t compression = U32(image, 16);
  const uint32_t coloursUsed = U32(image, 32);
  // A header longer than 40 bytes is accepted, as the palette is located by this size, but it must
  // still fit in the image.
  if (headerSize < kInfoHeaderSize || headerSize > image.size())
    return Fail(error, "bad image header");
  if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
      doubleHeight / 2 > kMaxSide)
    return Fail(error, "bad image size");
  if (planes != 1 || compression != 0) return Fail(error, "compressed or planar image");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return Fail(error, "unsupported colour depth");
  const int height = doubleHeight / 2;
  if (hotX >= width || hotY >= height) return Fail(error, "hot spot outside the image");

  // A colour count of 0 means the full palette, 16 entries at 4 bits; 24 and 32 bits are read as
  // having none.
  const uint64_t paletteCount = bits <= 8 ? (coloursUsed != 0 ? coloursUsed : 1u << bits) : 0;
  if (paletteCount > (1u << (bits <= 8 ? bits : 0))) return Fail(error, "bad palette size");
  const uint64_t paletteAt = headerSize;
  const uint64_t pixelsAt = paletteAt + paletteCount * 4;
  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, which take 16 bytes,
  // and their mask row takes 4.
  const uint64_t colourStride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t maskStride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
  const uint64_t maskAt = pixelsAt + colourStride * static_cast<uint64_t>(height);
  // The mask comes last, so its end bounds the palette and colour rows too. The sums are 64-bit
  // and the sides at most 256, so they can't overflow.
  if (maskAt + maskStride * static_cast<uint64_t>(height) > image.size())
    return Fail(error, "image data cut off");

  TCursorImage out;
  out.Width = width;
  out.Height = height;
  out.HotX = hotX;
  out.HotY = hotY;
  out.Argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom up: output row 0 is read from stored row height - 1.
    const size_t row =
        static_cast<size_t>(pixelsAt + colourStride * static_cast<uint64_t>(height - 1 - y));
    const size_t maskRow =
        static_cast<size_t>(maskAt + maskStride * static_cast<uint64_t>(height - 1 - y));
    for (int x = 0; x < width; ++x) {
      uint32_t argb = 0;
      if (bits == 32) {
        const size_t p = row + static_cast<size_t>(x) * 4;
        argb = static_cast<uint32_t>(image[p + 3]) << 24 |
               static_cast<uint32_t>(image[p + 2]) << 16 |
               static_cast<uint32_t>(image[p + 1]) << 8 | image[p];
        anyAlpha = anyAlpha || image[p + 3] != 0;
      } else if (bits == 24) {
        const size_t p = row + static_cast<size_t>(x) * 3;
        argb = static_cast<uint32_t>(image[p + 2]) << 16 |
               static_cast<uint32_t>(image[p + 1]) << 8 | image[p];
      } else {
        // Pixels below 8 bits are packed from the high bits down. At 4 bits, x = 3 gives bit 12,
        // so byte 1 with shift 0, the low half.
        const size_t bitPos = static_cast<size_t>(x) * bits;
        const uint8_t byte = image[row + bitPos / 8];
        const unsigned shift = static_cast<unsigned>(8 - bits - static_cast<int>(bitPos % 8));
        const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
        // An index past a shortened palette reads nothing and leaves the colour black.
        if (index < paletteCount) {
          const size_t p = static_cast<size_t>(paletteAt) + index * 4;
          argb = static_cast<uint32_t>(image[p + 2]) << 16 |
                 static_cast<uint32_t>(image[p + 1]) << 8 | image[p];
        }
      }
      // One mask bit per pixel, leftmost in the high bit: x = 10 is byte 1, shifted by 5. A set
      // bit means transparent.
      const bool transparent = (image[maskRow + static_cast<size_t>(x) / 8] >> (7 - x % 8)) & 1;
      // Only 32-bit pixels carry their own alpha; for the others the mask decides between fully
      // clear and fully opaque.
      if (bits != 32) argb = transparent ? 0 : (argb | 0xFF000000u);
      out.Argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = argb;
    }
  }
  // A 32-bit image without any alpha takes its transparency from the mask alone.
  if (bits == 32 && !anyAlpha) {
    // This needs a second pass, since only after the last pixel is it known that no alpha byte was
    // set.
    for (int y = 0; y < height; ++y) {
      const size_t maskRow =
          static_cast<size_t>(maskAt + maskStride * static_cast<uint64_t>(height - 1 - y));
      for (int x = 0; x < width; ++x) {
        uint32_t& argb =
            out.Argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        const bool transparent = (image[maskRow + static_cast<size_t>(x) / 8] >> (7 - x % 8)) & 1;
        argb = transparent ? 0 : (argb | 0xFF000000u);
      }
    }
  }
  return out;
}

std::optional<TCursorImage> LoadProgramCursor(const std::string& installFolder,
                                              std::string& error) {
  std::vector<uint8_t> bytes;
  try {
    // Only archive errors become an empty result; any other exception passes on to the caller.
    bytes = LoadStreamFromQDA(installFolder + "Hibiki.qda", kProgramCursorName);
  } catch (const EQDAError& e) {
    error = e.what();
    return std::nullopt;
  }
  return ParseCursorFile(bytes, error);
}

}  // namespace hibiki
