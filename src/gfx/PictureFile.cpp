// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/PictureFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stb_image.h>
#include <stb_image_write.h>

#include "util/FileUtil.h"
#include "util/QDArc.h"

namespace hibiki {
namespace {

// Turns picture files held in memory into the program's pixel rows, writes them back as PNG, and
// cuts or extends pictures to a size. Both decoders go through Decode, which checks the header
// before the pixels are unpacked and gives null with a reason on failure; they differ in the
// channel count they ask for and in the copy into the target. The program's rows hold blue, green,
// red while stb works in red, green, blue, so colours are swapped on the way in and again on the
// way out.
struct StbFree {
  void operator()(unsigned char* p) const { stbi_image_free(p); }
};
using StbPixels = std::unique_ptr<unsigned char, StbFree>;

// Largest side accepted from a picture file: far beyond any picture of a skin,
// small enough that a damaged header cannot ask for gigabytes.
constexpr int kMaxSide = 8192;

StbPixels Decode(const std::vector<uint8_t>& bytes, int channels, int& w, int& h,
                 std::string& reason) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    reason = "empty picture file";
    return nullptr;
  }
  int inFile = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &inFile)) {
    reason = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
    return nullptr;
  }
  // Tested on the header's numbers alone, before stb allocates pixels. At the limit, 8192 x 8192
  // at 3 channels comes to about 201 million bytes.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    reason = "picture size out of range";
    return nullptr;
  }
  // The requested channel count decides the layout of the result whatever the file holds; inFile
  // only receives the file's own count.
  StbPixels p(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &inFile,
                                    channels));
  if (!p) reason = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
  return p;
}

template <class P>
void ForceSizeOf(P& picture, int width, int height, int bytesPerPixel) {
  auto side = [](int wanted, int now) { return wanted < 0 ? now : std::max(wanted, 1); };
  const int w = side(width, picture.Width());
  const int h = side(height, picture.Height());
  if (w == picture.Width() && h == picture.Height()) return;
  P sized(w, h);
  const int rows = std::min(h, picture.Height());
  // Only the width common to both pictures is copied: from 10 to 6 pixels at 3 bytes that is 18
  // bytes a row, from 10 to 12 it is 30.
  const size_t n = static_cast<size_t>(std::min(w, picture.Width())) * bytesPerPixel;
  for (int y = 0; y < rows; ++y) std::memcpy(sized.Row(y), picture.Row(y), n);
  picture = std::move(sized);
}

}  // namespace

bool DecodePicture(const std::vector<uint8_t>& bytes, TPicture& picture, std::string& reason) {
  int w = 0, h = 0;
  StbPixels rgb = Decode(bytes, 3, w, h, reason);
  if (!rgb) return false;
  picture.SetSize(w, h);
  const unsigned char* s = rgb.get();
  for (int y = 0; y < h; ++y) {
    uint8_t* d = picture.Row(y);
    for (int x = 0; x < w; ++x, s += 3, d += 3) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
  }
  return true;
}

bool DecodeGreyPicture(const std::vector<uint8_t>& bytes, TGreyPicture& picture,
                       std::string& reason) {
  int w = 0, h = 0;
  StbPixels grey = Decode(bytes, 1, w, h, reason);
  if (!grey) return false;
  picture.SetSize(w, h);
  // stb packs its rows without padding, so at one byte a pixel row y starts at y * w.
  for (int y = 0; y < h; ++y)
    std::memcpy(picture.Row(y), grey.get() + static_cast<size_t>(y) * w, static_cast<size_t>(w));
  return true;
}

void ForceSize(TPicture& picture, int width, int height) { ForceSizeOf(picture, width, height, 3); }
void ForceSize(TGreyPicture& picture, int width, int height) {
  ForceSizeOf(picture, width, height, 1);
}

std::vector<uint8_t> LoadArchiveEntry(const std::string& archivePath, const std::string& name) {
  try {
    return LoadStreamFromQDA(archivePath, name);
  } catch (const EQDAError& e) {
    const std::string message = e.what();
    if (message.find(name) != std::string::npos) throw;
    throw EQDAError(message + " ('" + name + "')");
  }
}

bool WritePng(const std::string& path, const TPicture& picture) {
  if (picture.Empty()) return false;
  std::vector<uint8_t> rgb(picture.Bytes().size());
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    rgb[i] = picture.Bytes()[i + 2];
    rgb[i + 1] = picture.Bytes()[i + 1];
    rgb[i + 2] = picture.Bytes()[i];
  }
  // The stride of width * 3 relies on Bytes() holding its rows without padding between them.
  return stbi_write_png(path.c_str(), picture.Width(), picture.Height(), 3, rgb.data(),
                        picture.Width() * 3) != 0;
}

bool ReadPng(const std::string& path, TPicture& picture) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) return false;
  std::string reason;
  return DecodePicture(bytes, picture, reason);
}

}  // namespace hibiki
