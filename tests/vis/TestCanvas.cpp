// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestCanvas.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <png.h>

namespace hibiki::test {

TTestCanvas::TTestCanvas()
    : screen_(640, 340), background_(640, 340), trackBackground_(283, 272), panpot_(64, 16) {
  // The colour depends on the position, so a patch copied from the wrong place shows. x / 4
  // reaches 159 and y / 2 reaches 169, both within a byte.
  for (int y = 0; y < 340; ++y)
    for (int x = 0; x < 640; ++x)
      background_.SetColour(
          x, y, RGBColour(static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 2), 40));
  screen_ = background_;
  // The grey line falls on rows 32, 66 and so on to 270, one in each of the eight 34-row tracks.
  for (int y = 0; y < 272; ++y)
    for (int x = 0; x < 283; ++x)
      trackBackground_.SetColour(x, y,
                                 (y + 2) % 34 == 0 ? RGBColour(60, 60, 60) : RGBColour(10, 20, 30));
  // Cell c: a vertical stripe at column 4 c + 2, full alpha; cell 0 also a half
  // alpha top row.
  for (int c = 0; c < 4; ++c)
    for (int y = 0; y < 16; ++y) panpot_.Row(y)[c * 16 + 4 * c + 2] = 255;
  // Must follow the stripes: it lowers cell 0's stripe pixel in row 0 from 255 to 128.
  for (int x = 0; x < 16; ++x) panpot_.Row(0)[x] = 128;
}

void TTestCanvas::DrawSmallText(int x, int y, std::string_view text, uint32_t colour) {
  smallTexts.emplace_back(text);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ') screen_.SetColour(x + 5 * static_cast<int>(i) + 1, y + 1, colour);
}

// Goes through up to 50 character cells whatever the text length, and puts the track background
// back where there is no ink, so a shorter line wipes the rest of a longer one.
void TTestCanvas::DrawTrackText(TPicture& area, int x, int y, int line, std::string_view text,
                                uint32_t colour) {
  trackLines[line] = std::string(text);
  for (size_t i = 0; i < 50; ++i) {
    const int px = x + 5 * static_cast<int>(i);
    // px only grows, so the first cell too close to the right edge ends the line.
    if (px + 4 >= area.Width()) break;
    for (int dx = 0; dx < 4; ++dx) {
      // The length test comes first, since text[i] may not be read past the end.
      const bool ink = i < text.size() && text[i] != ' ' && dx == 1;
      area.SetColour(px + dx, y + 2, ink ? colour : trackBackground_.ColourAt(px + dx, y + 2));
    }
  }
}

uint64_t PictureHash(const TPicture& picture) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint8_t b) {
    // The product wraps modulo 2^64, which is well defined for unsigned values. The golden hashes
    // depend on these steps and their order.
    h ^= b;
    h *= 1099511628211ull;
  };
  // The size goes in first, so the same bytes in an 18 by 40 and a 40 by 18 picture hash
  // differently.
  mix(static_cast<uint8_t>(picture.Width()));
  mix(static_cast<uint8_t>(picture.Height()));
  for (uint8_t b : picture.Bytes()) mix(b);
  return h;
}

bool WritePng(const TPicture& picture, const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a non-zero value, so the calls that write come
  // after it. The file closes itself on either return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width()),
               static_cast<png_uint_32>(picture.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Picture rows hold blue first, while PNG stores red first.
  png_set_bgr(png);
  for (int y = 0; y < picture.Height(); ++y)
    png_write_row(png, const_cast<png_bytep>(picture.Row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

::testing::AssertionResult MatchesGolden(const TPicture& picture, uint64_t expected,
                                         const std::string& name) {
  const uint64_t actual = PictureHash(picture);
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto folder = std::filesystem::path(HIBIKI_BUILD_DIR) / "tests" / "vis-failures";
  // fopen creates no folders, so this must come before WritePng.
  std::filesystem::create_directories(folder);
  const auto path = (folder / (name + ".png")).string();
  WritePng(picture, path);
  char text[40];
  // Padded to 16 digits, the hash can be compared digit by digit with the constants in the tests;
  // with prefix and terminator it takes 19 of the 40 bytes.
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(actual));
  return ::testing::AssertionFailure()
         << name << " differs from its golden image: hash " << text << ", picture in " << path;
}

}  // namespace hibiki::test
