// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture files: BMP pictures (8-bit palette and 24-bit) decoded into our
// pictures, PNG files read and written. The decoding is the distribution's stb
// image library; nothing here knows about windows.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Picture.h"

namespace hibiki {

// Decodes a picture file held in memory (BMP; PNG is accepted too) into 24-bit
// pixels. False with a reason when the bytes are no picture.
bool DecodePicture(const std::vector<uint8_t>& bytes, TPicture& picture, std::string& reason);
// The same into 8-bit values: a grey-palette picture gives its indices, a coloured
// one its brightness.
bool DecodeGreyPicture(const std::vector<uint8_t>& bytes, TGreyPicture& picture,
                       std::string& reason);

// Forces a picture to a size: -1 keeps that side as it is, 0 makes it 1, any other
// value cuts or extends it (new pixels are black / 0).
void ForceSize(TPicture& picture, int width, int height);
void ForceSize(TGreyPicture& picture, int width, int height);

// The bytes of an archive entry; EQDAError, its message naming the entry, when the
// archive or the entry is missing or damaged.
std::vector<uint8_t> LoadArchiveEntry(const std::string& archivePath, const std::string& name);

bool WritePng(const std::string& path, const TPicture& picture);
bool ReadPng(const std::string& path, TPicture& picture);

}  // namespace hibiki
