// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour picker ("Color Picker") without a window: the saturation and
// brightness field built for a base colour (with or without web-safe steps),
// the named colours, the typed value, and what each control does to the
// starting ("Master") and the chosen ("Select") colour. Colours are 0x00BBGGRR.
// The Qt dialog shows the field and the swatches and forwards presses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Picture.h"
#include "util/Texts.h"

namespace hibiki {

struct TNamedColour {
  uint32_t Colour = 0;  // 0x00BBGGRR
  std::string Name;     // UTF-8
};

struct TColorPickTexts {
  static constexpr const char* kCaption = "Color Picker";
  static constexpr const char* kMaster = "Master";
  static constexpr const char* kSelect = "Select";
  static constexpr const char* kWebLimit = TrNoop("WEBカラー制限");
  static constexpr const char* kTypeButton = TrNoop("数値入力");
  static constexpr const char* kTypeCaption = TrNoop("数値入力ウィンドウ");
  static constexpr const char* kTypePrompt = TrNoop("色情報をBBGGRR形式で入力して下さい。");
  static constexpr const char* kApply = TrNoop("適用 (&A)");
  static constexpr const char* kCancel = "Cancel (&C)";
  static constexpr const char* kScreenPickHint =
      TrNoop("押したまま画面上をなぞると、ポインタの下の色を拾います。");
  static constexpr const char* kScreenPickForbidden =
      TrNoop("Waylandでは他のウィンドウの画面を読み取れないため、画面から色を拾えません。");
};

// Pictures of the program archive and the pick button's transparent colour.
inline constexpr const char* kPickHueBarPicture = "PickHBar.bmp";
inline constexpr const char* kPickButtonPicture = "PickBtn.bmp";
inline constexpr uint32_t kPickButtonTransparent = 65280;  // pure green

class TColorPickLogic {
 public:
  static constexpr int kFieldSize = 256;

  // The named colours in list order.
  static const std::vector<TNamedColour>& NamedColours();
  // A channel value on the web-safe steps 0, 51, ..., 255.
  static uint8_t WebStep(int value);
  // 256 x 256: columns from white to the base colour, rows darkening to black.
  static TPicture BuildField(uint32_t base, bool webLimit);
  // A typed value: "$" put in front when missing, the first seven characters
  // read as a hexadecimal number; nothing for a text that is no such number.
  static std::optional<uint32_t> ParseTyped(const std::string& text);
  // "$" + six hexadecimal digits (the swatch labels).
  static std::string ValueText(uint32_t colour);
  // Six hexadecimal digits (what the input box starts with).
  static std::string TypedText(uint32_t colour);

  // Opening: master = picked = colour, the field built for it.
  explicit TColorPickLogic(uint32_t colour);

  // The hue bar's pixel under the pointer: the field is built for it; the
  // picked colour stays.
  void HueChosen(uint32_t colour);
  // A press or drag on the field: the picked colour is the pixel there (the
  // point is held inside the field).
  void FieldPressed(int x, int y);
  // A named colour: picked, and the field built for it.
  void NamedChosen(size_t index);
  void SetWebLimit(bool on);
  // The input box's text; false (nothing changes) when it is no number.
  bool Typed(const std::string& text);
  // The eyedropper: the picked colour follows the screen while dragging; on
  // release the field is built for it.
  void ScreenPixel(uint32_t colour) { picked_ = colour & 0xFFFFFFu; }
  void ScreenPickEnded() { Rebuild(picked_); }
  // Cancel: the picked colour returns to the master colour.
  void Cancel() { picked_ = master_; }

  uint32_t Master() const { return master_; }
  uint32_t Picked() const { return picked_; }
  uint32_t Base() const { return base_; }
  bool WebLimit() const { return webLimit_; }
  const TPicture& Field() const { return field_; }

 private:
  void Rebuild(uint32_t base);

  uint32_t master_;
  uint32_t picked_;
  uint32_t base_ = 0;
  bool webLimit_ = false;
  TPicture field_;
};

// Why this platform cannot read the screen under the pointer ("" when it can):
// Wayland gives no program the pixels of other windows.
std::string ScreenPickUnavailableReason(std::string_view platformName);

}  // namespace hibiki
