// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/ColorPickLogic.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace hibiki {
namespace {

// Each entry: six hexadecimal digits RRGGBB, a blank and the name.
constexpr const char* kNamedEntries[] = {
    "6666CC ラベンダー",   "6699FF 水色",       "336633 抹茶",         "669966 ユーカリ",
    "66CC66 ひすい",       "FFFF66 すいせん",   "FFCC66 サンゴ",       "CC3366 チューリップ",
    "CC66CC ライラック",   "9966CC すみれ",     "9999FF たそがれ",     "66CCCC そら",
    "66CC99 ミント",       "99CC66 オリーブ",   "FFFF33 レモン",       "FF9966 オーロラピンク",
    "FF6666 ももいろ",     "CC6699 ぶどう",     "6600CC バイオレット", "0033CC あお",
    "006666 あおみどり",   "339933 みどり",     "99CC00 わさび",       "FFFF00 きいろ",
    "FF6600 オレンジ",     "FF3300 にんじん",   "FF0033 あか",         "660099 むらさき",
    "6633CC あおむらさき", "003399 あい色",     "006633 ふかみどり",   "669900 くさ色",
    "CCCC00 そらまめ",     "FFCC00 なのはな",   "FF9900 あんず",       "FF6633 しゅ色",
    "330000 こげちゃ",     "663333 コーヒー",   "996633 カプチーノ",   "CC9966 ミルクティ",
    "FFCC99 はだ色",       "FF9933 ピーナッツ", "CC6600 キャラメル",   "CC3300 れんが色",
    "FF3333 べに",         "FFFFFF まっ白",     "CCCCCC くも色",       "999999 けむり色",
    "666666 ねずみ色",     "333333 すみ色",     "000000 まっ黒"};

std::vector<TNamedColour> ParseNamedEntries() {
  std::vector<TNamedColour> out;
  for (const std::string_view entry : kNamedEntries) {
    uint32_t rgb = 0;
    // The digits are taken from offsets 0 to 5 and the name from offset 7, with no check of the
    // entry, so a new entry must keep exactly this layout.
    std::from_chars(entry.data(), entry.data() + 6, rgb, 16);
    // RRGGBB with the pairs swapped is 0x00BBGGRR.
    out.push_back({RGBColour(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb)),
                   std::string(entry.substr(7))});
  }
  return out;
}

}  // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// NamedChosen takes its index as a position in this list.
const std::vector<TNamedColour>& TColorPickLogic::NamedColours() {
  static const std::vector<TNamedColour> colours = ParseNamedEntries();
  return colours;
}

uint8_t TColorPickLogic::WebStep(int value) {
  // Adding 25 before the whole-number division rounds to the nearest step: 25 gives 50 / 51 = 0,
  // while 26 gives 51 / 51 = 1 and so 51. The clamp comes first, which keeps the largest result at
  // 280 / 51 * 51 = 255.
  return static_cast<uint8_t>((std::clamp(value, 0, 255) + 25) / 51 * 51);
}

TPicture TColorPickLogic::BuildField(uint32_t base, bool webLimit) {
  TPicture field(kFieldSize, kFieldSize);
  const int channels[3] = {RedOf(base), GreenOf(base), BlueOf(base)};
  for (int i = 0; i < kFieldSize; ++i) {
    int column[3];
    // Blends from white at i = 0 to the base channel at i = 255. A channel of 51 gives 20 + 155 =
    // 175 at i = 100. The first term is at most i, so the sum stays within 0..255.
    for (int k = 0; k < 3; ++k) column[k] = i * channels[k] / 255 + (255 - i);
    for (int y = 0; y < kFieldSize; ++y) {
      uint8_t pixel[3];
      for (int k = 0; k < 3; ++k) {
        const int v = (255 - y) * column[k] / 255;
        // The steps are applied after both blends, so rounding does not feed into the darkening. A
        // column value of 175 at y = 155 gives 68, which the web limit turns into 51.
        pixel[k] = webLimit ? WebStep(v) : static_cast<uint8_t>(v);
      }
      field.SetColour(i, y, RGBColour(pixel[0], pixel[1], pixel[2]));
    }
  }
  return field;
}

std::optional<uint32_t> TColorPickLogic::ParseTyped(const std::string& text) {
  std::string value = text.starts_with('$') ? text : "$" + text;
  // One "$" and six digits remain at most, so the number cannot exceed 0xFFFFFF. "1234567" is read
  // as 123456.
  value.resize(std::min<size_t>(value.size(), 7));
  const char* first = value.data() + 1;
  const char* last = value.data() + value.size();
  uint32_t colour = 0;
  const auto [end, error] = std::from_chars(first, last, colour, 16);
  // An empty text or a lone "$" has no digits, and "12G4" stops before its end; both are refused
  // rather than read in part.
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return colour;
}

std::string TColorPickLogic::ValueText(uint32_t colour) { return "$" + TypedText(colour); }

std::string TColorPickLogic::TypedText(uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour & 0xFFFFFFu));
  return text;
}

TColorPickLogic::TColorPickLogic(uint32_t colour)
    : master_(colour & 0xFFFFFFu), picked_(colour & 0xFFFFFFu) {
  // The default member initialisers have already run, so this first field is built without the web
  // limit.
  Rebuild(picked_);
}

void TColorPickLogic::Rebuild(uint32_t base) {
  base_ = base & 0xFFFFFFu;
  field_ = BuildField(base_, webLimit_);
}

void TColorPickLogic::HueChosen(uint32_t colour) { Rebuild(colour); }

void TColorPickLogic::FieldPressed(int x, int y) {
  // The pixel comes from the field as built, so with the web limit on the picked colour is a
  // stepped one. The base stays, and a drag does not change the field under the pointer.
  picked_ = field_.ColourAt(std::clamp(x, 0, kFieldSize - 1), std::clamp(y, 0, kFieldSize - 1));
}

void TColorPickLogic::NamedChosen(size_t index) {
  if (index >= NamedColours().size()) return;
  picked_ = NamedColours()[index].Colour;
  Rebuild(picked_);
}

void TColorPickLogic::SetWebLimit(bool on) {
  webLimit_ = on;
  // The field keeps its base colour: taking it back from a field pixel would
  // move it a little towards white at every switch.
  Rebuild(base_);
}

bool TColorPickLogic::Typed(const std::string& text) {
  const std::optional<uint32_t> colour = ParseTyped(text);
  if (!colour) return false;
  picked_ = *colour;
  Rebuild(picked_);
  return true;
}

std::string ScreenPickUnavailableReason(std::string_view platformName) {
  return platformName.starts_with("wayland") ? TColorPickTexts::kScreenPickForbidden : "";
}

}  // namespace hibiki
