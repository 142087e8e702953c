// SPDX-License-Identifier: GPL-3.0-or-later
// The colour picker without a window: the field for a base colour, the web-safe
// steps, the typed value, the named colours, and what the controls do to the
// master and the picked colour.
#include <gtest/gtest.h>

#include "ui/core/ColorPickLogic.h"

namespace hibiki {
namespace {

constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

TEST(ColorPickLogicTest, FieldRunsFromWhiteToTheBaseAndDownToBlack) {
  const TPicture field = TColorPickLogic::BuildField(kRed, false);
  ASSERT_EQ(field.Width(), 256);
  ASSERT_EQ(field.Height(), 256);
  EXPECT_EQ(field.ColourAt(0, 0), kWhite);
  EXPECT_EQ(field.ColourAt(255, 0), kRed);
  for (int x : {0, 100, 255}) EXPECT_EQ(field.ColourAt(x, 255), kBlack) << x;
  // Half way across and down: i * c / 255 + (255 - i), then (255 - y) * that / 255.
  const uint32_t mid = field.ColourAt(128, 128);
  EXPECT_EQ(RedOf(mid), 127 * (128 * 255 / 255 + 127) / 255);
  EXPECT_EQ(GreenOf(mid), 127 * 127 / 255);
  EXPECT_EQ(BlueOf(mid), GreenOf(mid));
}

TEST(ColorPickLogicTest, WebLimitRoundsEveryChannelToItsStep) {
  struct TCase {
    int in, out;
  };
  for (const TCase c : {TCase{0, 0}, {25, 0}, {26, 51}, {30, 51}, {76, 51}, {77, 102}, {255, 255}})
    EXPECT_EQ(TColorPickLogic::WebStep(c.in), c.out) << c.in;
  const TPicture field = TColorPickLogic::BuildField(0x3366CC, true);
  for (int y = 0; y < 256; y += 17)
    for (int x = 0; x < 256; x += 13) {
      const uint32_t c = field.ColourAt(x, y);
      for (int v : {RedOf(c), GreenOf(c), BlueOf(c)}) EXPECT_EQ(v % 51, 0) << x << "," << y;
    }
}

TEST(ColorPickLogicTest, TypedTextIsReadAsBBGGRR) {
  struct TCase {
    const char* text;
    std::optional<uint32_t> colour;
  };
  const TCase cases[] =
      {
          {"0000FF", 0x0000FFu},   // pure red
          {"$FF0000", 0xFF0000u},  // the "$" may be typed
          {"ff8000", 0xFF8000u},   {"12", 0x12u},
          {"12345678", 0x123456u},  // only the first seven characters with the "$"
          {"", std::nullopt},      {"$", std::nullopt},
          {"xyz", std::nullopt},   {"12 34", std::nullopt},
          {"-1", std::nullopt},
      };
  for (const TCase& c : cases) EXPECT_EQ(TColorPickLogic::ParseTyped(c.text), c.colour) << c.text;
  EXPECT_EQ(TColorPickLogic::ValueText(0x00C0FFu), "$00C0FF");
  EXPECT_EQ(TColorPickLogic::TypedText(0xFF123456u), "123456");
}

TEST(ColorPickLogicTest, NamedColoursSwapTheirPairs) {
  const auto& named = TColorPickLogic::NamedColours();
  ASSERT_EQ(named.size(), 51u);
  EXPECT_EQ(named.front().Name, "ラベンダー");
  EXPECT_EQ(named.front().Colour, 0xCC6666u);  // "6666CC": RR 66, GG 66, BB CC
  EXPECT_EQ(named[26].Name, "あか");
  EXPECT_EQ(named[26].Colour, 0x3300FFu);  // "FF0033"
  EXPECT_EQ(named.back().Name, "まっ黒");
  EXPECT_EQ(named.back().Colour, 0u);
}

TEST(ColorPickLogicTest, ControlsMoveThePickedColourAndTheField) {
  TColorPickLogic pick(0x123456);
  EXPECT_EQ(pick.Master(), 0x123456u);
  EXPECT_EQ(pick.Picked(), 0x123456u);
  EXPECT_EQ(pick.Field().ColourAt(255, 0), 0x123456u);

  // The hue bar builds the field, the picked colour stays.
  pick.HueChosen(kRed);
  EXPECT_EQ(pick.Picked(), 0x123456u);
  EXPECT_EQ(pick.Field().ColourAt(255, 0), kRed);
  // The field gives its pixel; a drag beyond its edge keeps the edge's.
  pick.FieldPressed(300, -5);
  EXPECT_EQ(pick.Picked(), kRed);
  pick.FieldPressed(0, 255);
  EXPECT_EQ(pick.Picked(), kBlack);

  pick.NamedChosen(45);  // "FFFFFF まっ白"
  EXPECT_EQ(pick.Picked(), kWhite);
  EXPECT_EQ(pick.Base(), kWhite);
  pick.NamedChosen(999);  // no such entry: nothing changes
  EXPECT_EQ(pick.Picked(), kWhite);

  EXPECT_FALSE(pick.Typed("zz"));
  EXPECT_EQ(pick.Picked(), kWhite);
  EXPECT_TRUE(pick.Typed("0000FF"));
  EXPECT_EQ(pick.Picked(), kRed);
  EXPECT_EQ(pick.Field().ColourAt(255, 0), kRed);

  // Switching the web limit back and forth keeps the field's base colour.
  pick.HueChosen(0x3C1E0A);
  for (bool on : {true, false, true, false}) pick.SetWebLimit(on);
  EXPECT_EQ(pick.Base(), 0x3C1E0Au);
  EXPECT_EQ(pick.Field().ColourAt(255, 0), 0x3C1E0Au);
  pick.SetWebLimit(true);
  EXPECT_EQ(pick.Field().ColourAt(255, 0), 0x333300u);  // red 10 -> 0, green 30 and blue 60 -> 51
}

TEST(ColorPickLogicTest, EyedropperFollowsTheScreenAndCancelRestores) {
  TColorPickLogic pick(0x00FF00);
  pick.ScreenPixel(0x112233);
  pick.ScreenPixel(0x445566);
  EXPECT_EQ(pick.Picked(), 0x445566u);
  EXPECT_EQ(pick.Base(), 0x00FF00u);  // the field waits for the release
  pick.ScreenPickEnded();
  EXPECT_EQ(pick.Base(), 0x445566u);
  pick.Cancel();
  EXPECT_EQ(pick.Picked(), 0x00FF00u);
}

TEST(ColorPickLogicTest, OnlyWaylandForbidsReadingTheScreen) {
  for (const char* name : {"wayland", "wayland-egl"})
    EXPECT_FALSE(ScreenPickUnavailableReason(name).empty()) << name;
  for (const char* name : {"xcb", "offscreen", ""})
    EXPECT_TRUE(ScreenPickUnavailableReason(name).empty()) << name;
}

}  // namespace
}  // namespace hibiki
