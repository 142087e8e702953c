// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window of a skin as it looks with nothing playing, drawn without a
// window: the 640 x 340 screen with the title bar laid on its top and the function
// panel below it (640 x 380). Skin authors and reviewers look at skins this way.

#include <string>

#include "gfx/Images.h"
#include "gfx/Skin.h"

namespace hibiki {

inline constexpr int kSkinPreviewWidth = 640;
inline constexpr int kSkinPreviewHeight = 380;

// What the skin chooser shows of a skin file: its identification texts and its
// "Preview.bmp" at 256 x 128.
struct TSkinPreviewInfo {
  TCSkin::TID ID;
  TPicture Preview;
};
inline constexpr int kSkinPreviewPictureWidth = 256, kSkinPreviewPictureHeight = 128;
// False when the file does not exist. A skin without a usable preview picture
// still gives its texts, with a black picture and the reason in pictureError.
bool ReadSkinPreview(const std::string& skinFile, TSkinPreviewInfo& info,
                     std::string& pictureError);

// Composes the skin into images (EQDAError when a picture is missing or damaged)
// and draws the preview.
TPicture RenderSkinPreview(const TCSkin& skin, TImages& images);

// A picture scaled down to width x height by averaging the pixels each target
// pixel covers.
TPicture ScaleDown(const TPicture& picture, int width, int height);

}  // namespace hibiki
