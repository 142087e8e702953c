#pragma once
// The main window of a skin as it looks with nothing playing, drawn without a
// window: the 640 x 340 screen with the title bar laid on its top and the function
// panel below it (640 x 380). Skin authors and reviewers look at skins this way.

#include "gfx/Images.h"
#include "gfx/Skin.h"

namespace hibiki {

inline constexpr int kSkinPreviewWidth = 640;
inline constexpr int kSkinPreviewHeight = 380;

// Composes the skin into images (EQDAError when a picture is missing or damaged)
// and draws the preview.
TPicture RenderSkinPreview(const TCSkin& skin, TImages& images);

// A picture scaled down to width x height by averaging the pixels each target
// pixel covers.
TPicture ScaleDown(const TPicture& picture, int width, int height);

}  // namespace hibiki
