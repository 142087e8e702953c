// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's mouse cursor "Hibiki.cur": a Windows cursor file (the icon
// directory of type 2 and a device-independent bitmap with its AND mask), read
// without trusting any of its sizes. The window turns the result into its
// toolkit's cursor and keeps the arrow when there is none.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hibiki {

struct TCursorImage {
  int Width = 0;
  int Height = 0;
  int HotX = 0;
  int HotY = 0;
  std::vector<uint32_t> Argb;  // 0xAARRGGBB, not premultiplied, rows top to bottom
};

inline constexpr const char* kProgramCursorName = "Hibiki.cur";

// The first image of a cursor file: 1, 4, 8, 24 or 32 bits per pixel, without
// compression. Nothing, with the reason in error, for anything damaged or of
// another kind (PNG-compressed images included).
std::optional<TCursorImage> ParseCursorFile(std::span<const uint8_t> data, std::string& error);

// The cursor from the program archive (install folder + "Hibiki.qda").
std::optional<TCursorImage> LoadProgramCursor(const std::string& installFolder, std::string& error);

}  // namespace hibiki
