// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the program's cursor file: a good file gives its pixels and hot spot;
// a damaged one gives nothing (the window keeps the arrow) and never reads
// outside the data.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/CursorFile.h"

namespace hibiki {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A 2 x 2 cursor with hot spot (1, 0): 1 bit per pixel, palette black and white,
// colour rows and mask rows written bottom-up.
struct CursorFile {
  uint16_t type = 2;
  uint16_t count = 1;
  uint16_t hotX = 1, hotY = 0;
  int32_t width = 2, doubleHeight = 4;
  uint16_t bits = 1;
  uint32_t compression = 0;
  int32_t offsetShift = 0;
  size_t cut = 0;  // bytes removed from the end

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> image;
    Put32(image, 40);
    Put32(image, static_cast<uint32_t>(width));
    Put32(image, static_cast<uint32_t>(doubleHeight));
    Put16(image, 1);
    Put16(image, bits);
    Put32(image, compression);
    for (int i = 0; i < 5; ++i) Put32(image, 0);
    Put32(image, 0x000000);  // palette 0: black
    Put32(image, 0xFFFFFF);  // palette 1: white
    // Colour rows: bottom row "white black", top row "black white".
    for (uint8_t row : {uint8_t{0x80}, uint8_t{0x40}}) {
      image.push_back(row);
      image.insert(image.end(), 3, 0);
    }
    // Mask: the bottom-left pixel is transparent.
    for (uint8_t row : {uint8_t{0x80}, uint8_t{0x00}}) {
      image.push_back(row);
      image.insert(image.end(), 3, 0);
    }
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, count);
    out.push_back(2);
    out.push_back(2);
    out.push_back(0);
    out.push_back(0);
    Put16(out, hotX);
    Put16(out, hotY);
    Put32(out, static_cast<uint32_t>(image.size()));
    Put32(out, static_cast<uint32_t>(22 + offsetShift));
    out.insert(out.end(), image.begin(), image.end());
    out.resize(out.size() - cut);
    return out;
  }
};

TEST(CursorFileTest, ReadsPixelsMaskAndHotSpot) {
  std::string error;
  const auto cursor = ParseCursorFile(CursorFile{}.Bytes(), error);
  ASSERT_TRUE(cursor) << error;
  EXPECT_EQ(cursor->Width, 2);
  EXPECT_EQ(cursor->Height, 2);
  EXPECT_EQ(cursor->HotX, 1);
  EXPECT_EQ(cursor->HotY, 0);
  const std::vector<uint32_t> expected = {0xFF000000u, 0xFFFFFFFFu,   // top: black white
                                          0x00000000u, 0xFF000000u};  // bottom: masked, black
  EXPECT_EQ(cursor->Argb, expected);
}

TEST(CursorFileTest, DamagedFilesGiveNothing) {
  const std::vector<std::pair<const char*, std::function<void(CursorFile&)>>> cases = {
      {"icon type", [](CursorFile& f) { f.type = 1; }},
      {"no images", [](CursorFile& f) { f.count = 0; }},
      {"image past the end", [](CursorFile& f) { f.offsetShift = 1000; }},
      {"cut pixel data", [](CursorFile& f) { f.cut = 3; }},
      {"zero width", [](CursorFile& f) { f.width = 0; }},
      {"huge width", [](CursorFile& f) { f.width = 0x7FFFFFFF; }},
      {"negative height", [](CursorFile& f) { f.doubleHeight = -4; }},
      {"16 bits", [](CursorFile& f) { f.bits = 16; }},
      {"compressed", [](CursorFile& f) { f.compression = 1; }},
      {"hot spot outside", [](CursorFile& f) { f.hotY = 2; }},
  };
  for (const auto& [name, damage] : cases) {
    CursorFile file;
    damage(file);
    std::string error;
    EXPECT_FALSE(ParseCursorFile(file.Bytes(), error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  EXPECT_FALSE(ParseCursorFile({}, error));
  const std::vector<uint8_t> png = [] {
    std::vector<uint8_t> bytes = CursorFile{}.Bytes();
    bytes[22] = 0x89, bytes[23] = 'P', bytes[24] = 'N', bytes[25] = 'G';
    return bytes;
  }();
  EXPECT_FALSE(ParseCursorFile(png, error));
}

TEST(CursorFileTest, ProgramArchiveCursorReadsOrExplainsWhyNot) {
  std::string error;
  EXPECT_FALSE(LoadProgramCursor("/nonexistent/", error));
  EXPECT_FALSE(error.empty());
  const std::string bin = std::string(HIBIKI_BIN_DIR) + "/";
  if (!std::filesystem::exists(bin + "Hibiki.qda"))
    GTEST_SKIP() << "the program archive is not built";
  error.clear();
  const auto cursor = LoadProgramCursor(bin, error);
  ASSERT_TRUE(cursor) << error;
  EXPECT_EQ(cursor->Width, 32);
  EXPECT_EQ(cursor->Height, 32);
}

}  // namespace
}  // namespace hibiki
