// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "TestRasteriser.h"
#include "gfx/FontPack.h"
#include "gfx/GlyphCodec.h"

namespace hibiki::test {
namespace {

// The side of a glyph in pixels. A glyph is a vector of S * S classes stored row by row, so pixel
// (x, y) is at y * S + x.
constexpr int S = TFontPack::kGlyphSize;

TEST(GlyphCodec, EmptyGlyphIsSwitchThenEmptyRuns) {
  const std::vector<uint8_t> empty(S * S, kGlyphEmpty);
  for (int k = 2; k <= 15; ++k) {
    const auto symbols = EncodeGlyph(empty, S, k);
    ASSERT_FALSE(symbols.empty());
    EXPECT_EQ(symbols[0], 0) << k;  // switches the run colour from full to empty
    EXPECT_EQ(symbols[1], k - 1) << k;
    EXPECT_EQ(symbols.size() % 2, 0u) << k;
    EXPECT_EQ(DecodeGlyph(symbols, S, k), empty) << k;
  }
}

TEST(GlyphCodec, EveryKDecodesWhatItEncoded) {
  // The fixed seed gives the same glyphs in each run, so a failing trial can be repeated.
  std::mt19937 random(5);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<uint8_t> classes(S * S);
    // Rows repeat now and then so the copy symbol is used.
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x)
        classes[static_cast<size_t>(y * S + x)] =
            (y > 0 && random() % 3 == 0) ? classes[static_cast<size_t>((y - 1) * S + x)]
                                         : static_cast<uint8_t>(random() % 6);
    for (int k = 2; k <= 14; ++k)
      EXPECT_EQ(DecodeGlyph(EncodeGlyph(classes, S, k), S, k), classes) << trial << " " << k;
    const auto best = CompressGlyph(classes, S, true);
    ASSERT_TRUE(best);
    for (int k = 2; k <= 14; ++k) {
      const auto size = EncodeGlyph(classes, S, k).size();
      // The choice must be the smallest encoding, and on a tie the largest k: if 6 and 9 give
      // equal sizes, K must be 9.
      EXPECT_TRUE(size > best->Symbols.size() || (size == best->Symbols.size() && k <= best->K));
    }
  }
  std::vector<uint8_t> mono(S * S);
  // Gives an uneven pattern of full and empty: pixel 0 is empty, 1 to 6 are full, and 7 is empty
  // again because 49 / 5 = 9 is a multiple of 3.
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = (i * 7 / 5) % 3 ? kGlyphFull : kGlyphEmpty;
  const auto best = CompressGlyph(mono, S, false);
  ASSERT_TRUE(best);
  // Without greys k = 15 is used, a value outside the 2 to 14 tried for grey glyphs.
  EXPECT_EQ(best->K, 15);
  EXPECT_EQ(DecodeGlyph(best->Symbols, S, 15), mono);
}

TEST(GlyphCodec, DamagedStreamsAreRefused) {
  const int k = 8;
  const std::vector<std::vector<uint8_t>> damaged = {
      {k, 3},                    // a copy on the first row
      {7, 7, 7, 7, 7, 7, 7, 7},  // too few pixels
      {},                        // none
      {k + 5, 0x0F},             // five greys, only two given
  };
  for (const auto& s : damaged) EXPECT_FALSE(DecodeGlyph(s, S, k));
  std::vector<uint8_t> tooMany(200, 7);
  EXPECT_FALSE(DecodeGlyph(tooMany, S, k));
  EXPECT_FALSE(DecodeGlyph({0, 0}, S, 0));
}

// Gives each test its own folder path, built from the process id and the test name, so that tests
// running side by side do not share files.
class FontPackFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("hibiki-fontpack-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only clears what an earlier run left and creates nothing, so Save has to make the missing
    // folders itself.
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(FontPackFiles, ReductionCountsTheFiveSamples) {
  struct OnePixel final : IGlyphRasteriser {
    int x, y;
    OnePixel(int px, int py) : x(px), y(py) {}
    void DrawText(TGreyPicture& work, int, int, int, std::string_view) override {
      work.Row(y)[x] = 255;
    }
  };
  TFontPack pack("t");
  OnePixel centre(2, 2);  // centre of (1, 1) only
  const auto* g = pack.Glyph('A' << 8, centre);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ((*g)[1 * S + 1], GreyClass(0));
  EXPECT_EQ(pack.Alpha((*g)[1 * S + 1]), 128);
  EXPECT_EQ((*g)[1 * S + 2], kGlyphEmpty);

  OnePixel between(3, 2);  // right of (1, 1) and left of (2, 1)
  g = pack.Glyph('B' << 8, between);
  EXPECT_EQ((*g)[1 * S + 1], GreyClass(0));
  EXPECT_EQ((*g)[1 * S + 2], GreyClass(0));

  struct Full final : IGlyphRasteriser {
    void DrawText(TGreyPicture& work, int, int, int, std::string_view) override {
      for (int y = 0; y < work.Height(); ++y)
        for (int x = 0; x < work.Width(); ++x) work.Row(y)[x] = 255;
    }
  } full;
  g = pack.Glyph(0x8140, full);  // a whole-width cell: the full square is its ink
  for (uint8_t c : *g) EXPECT_EQ(c, kGlyphFull);
}

TEST_F(FontPackFiles, SavedPackDrawsTheSameWithoutRendering) {
  TTestRasteriser rasteriser;
  TFontPack pack("IPAGothic");
  const uint16_t codes[] = {'A' << 8, 'X' << 8, 0x82A0, 0x8041, 0xF241};
  for (uint16_t code : codes) ASSERT_NE(pack.Glyph(code, rasteriser), nullptr);
  // Rendering a new glyph marks the pack as modified and saving clears the mark. The loaded pack
  // stays unmodified since its lookups add nothing.
  EXPECT_TRUE(pack.Modified());
  const auto file = FontCacheFile(folder, pack.FontName());
  ASSERT_TRUE(pack.Save(file));
  EXPECT_FALSE(pack.Modified());

  auto loaded = TFontPack::Load(file);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->FontName(), "IPAGothic");
  EXPECT_EQ(loaded->GlyphCount(), 5u);
  // Records its calls, so a single glyph drawn instead of read from the file would show up below.
  TTestRasteriser untouched;
  for (uint16_t code : codes) {
    const auto* g = loaded->Glyph(code, untouched);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(*g, *pack.Glyph(code, rasteriser)) << code;
  }
  EXPECT_TRUE(untouched.calls.empty());
  EXPECT_EQ(loaded->RenderedCount(), 0u);
  EXPECT_FALSE(loaded->Modified());
}

TEST_F(FontPackFiles, DamagedFilesAreNeverTrusted) {
  TTestRasteriser rasteriser;
  TFontPack pack("F");
  pack.Glyph('A' << 8, rasteriser);
  pack.Glyph('B' << 8, rasteriser);
  const auto file = folder / "F.fpk";
  ASSERT_TRUE(pack.Save(file));
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  ASSERT_TRUE(TFontPack::Parse(good));

  const size_t header = 1 + 2 + 8 + 4;
  auto cut = good;
  cut.resize(good.size() - 1);
  auto badSize = good;
  badSize[0] = 0;
  auto oddCount = good;
  oddCount[header + 3] = 3;
  auto badStream = good;
  for (size_t i = header + 5; i < header + 15; ++i) badStream[i] = 0xFF;
  auto swapped = good;  // the second glyph's code below the first's
  const size_t second = header + 5 + (good[header + 3] | good[header + 4] << 8) / 2;
  swapped[second + 1] = 0x01;
  auto earlierLayout = good;  // glyphs drawn to the cell's edges: rendered again
  earlierLayout[1 + 2] = 0xFF;
  const std::vector<std::vector<uint8_t>> damaged = {
      {}, {18}, cut, badSize, oddCount, badStream, swapped, earlierLayout};
  for (size_t i = 0; i < damaged.size(); ++i) EXPECT_FALSE(TFontPack::Parse(damaged[i])) << i;
  EXPECT_FALSE(TFontPack::Load(folder / "missing.fpk"));
  // A folder in place of the cache file (it aborted start-up) is no pack either.
  std::filesystem::create_directories(folder / "G.fpk");
  EXPECT_FALSE(TFontPack::Load(folder / "G.fpk"));
}

// Whatever a face draws inside the line it is given, the cell's first and last
// rows stay blank, so an 18-pixel strip with a frame or rule along its edges
// shows underscores and descenders whole.
TEST(FontPackRender, TheLineLeavesTheCellsFirstAndLastRowsBlank) {
  struct FillsItsLine final : IGlyphRasteriser {
    void DrawText(TGreyPicture& work, int, int y, int height, std::string_view) override {
      for (int row = y; row < y + height; ++row)
        for (int x = 0; x < work.Width(); ++x) work.Row(row)[x] = 255;
    }
  } rasteriser;
  TFontPack pack("t");
  // ASCII, a whole-width kana, and the X68000 codes drawn at cell height and as
  // the upper and lower quarter-size halves.
  for (uint16_t code : {uint16_t{'_' << 8}, uint16_t{0x82A0}, uint16_t{0x8041}, uint16_t{0xF041},
                        uint16_t{0xF241}}) {
    const auto* g = pack.Glyph(code, rasteriser);
    ASSERT_NE(g, nullptr) << code;
    auto inked = [&](int row) {
      int n = 0;
      for (int x = 0; x < S; ++x) n += (*g)[static_cast<size_t>(row * S + x)] != kGlyphEmpty;
      return n;
    };
    EXPECT_EQ(inked(0), 0) << code;
    EXPECT_EQ(inked(S - 1), 0) << code;
    int rows = 0;
    for (int row = 1; row < S - 1; ++row) rows += inked(row) > 0;
    EXPECT_GE(rows, code >> 8 >= 0xF0 ? 7 : S - 3) << code;
  }
}

// A proportional face draws some half-width characters wider than their cell:
// the ink is narrowed into the cell instead of being cut at its edge.
TEST(FontPackRender, InkWiderThanTheCellIsNarrowedIntoIt) {
  TGreyPicture work(4 * S, 2 * S);
  for (int y = 4; y < 30; ++y) {
    work.Row(y)[0] = 255;          // left stem
    work.Row(y)[2 * S - 1] = 255;  // right stem, beyond a half-width cell of 2S / 2
  }
  const int cell = S;  // a half-width cell in the doubled work picture
  const TGreyPicture fitted = FitToCell(work, cell);
  EXPECT_EQ(fitted.Width(), 2 * S);
  EXPECT_EQ(fitted.At(0, 10), 255);
  int right = -1;
  for (int x = 0; x < fitted.Width(); ++x)
    if (fitted.At(x, 10) != 0) right = x;
  EXPECT_GE(right, cell - 2);  // both stems stay, the right one inside the cell
  EXPECT_LT(right, cell);
  // Ink that fits stays where it was.
  TGreyPicture narrow(4 * S, 2 * S);
  narrow.Row(5)[7] = 255;
  EXPECT_EQ(FitToCell(narrow, cell).At(7, 5), 255);
}

TEST(FontCacheFile, NamesCannotLeaveTheFolder) {
  const std::filesystem::path data = "/data";
  EXPECT_EQ(FontCacheFile(data, "ＭＳ 明朝"), data / "FontCache" / "ＭＳ 明朝.fpk");
  // The leading dot and each "/" become "_", while later dots stay, so the result is one name
  // inside FontCache. An empty name becomes "_".
  EXPECT_EQ(FontCacheFile(data, "../../etc/x"), data / "FontCache" / "_._.._etc_x.fpk");
  EXPECT_EQ(FontCacheFile(data, ""), data / "FontCache" / "_.fpk");
}

}  // namespace
}  // namespace hibiki::test
