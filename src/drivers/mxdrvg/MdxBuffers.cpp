// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/mxdrvg/MdxBuffers.h"

#include "abi/MxdrvEntryPoints.h"
#include "lzx/Lzx.h"
#include "util/FileUtil.h"

namespace hibiki {
namespace {

constexpr size_t kMaxTitle = 255;
constexpr size_t kMaxPdxName = 126;
constexpr size_t kMaxBodyStart = 65536;

// Where the title's closing CR LF 0x1A starts, from the first CR at cr on:
// cr itself, or a later one when the first CR is not followed by LF 0x1A.
size_t FindTitleEnd(std::span<const uint8_t> file, size_t cr) {
  const auto endsAt = [&](size_t i) {
    return i + 2 < file.size() && file[i] == 0x0D && file[i + 1] == 0x0A && file[i + 2] == 0x1A;
  };
  if (endsAt(cr)) return cr;
  // Gives up at kMaxBodyStart, since a body starting that late is refused anyway. The caller's LF
  // 0x1A check then fails on the first CR.
  for (size_t i = cr + 1; i + 2 < file.size() && i < kMaxBodyStart; ++i)
    if (endsAt(i)) return i;
  return cr;
}

}  // namespace

bool BuildMdxBuffer(std::span<const uint8_t> packedFile, TMdxSong& song, std::string& error) {
  song = TMdxSong{};
  // A whole file packed with LZX is unpacked before its header is read.
  std::vector<uint8_t> unpacked;
  if (lzx::IsLzx(packedFile, 0)) {
    const lzx::LzxResult r = lzx::Unpack(packedFile, 0, kMaxBodyStart + kMdxBufferSize, unpacked);
    if (r != lzx::LzxResult::Ok) {
      error = lzx::ResultText(r);
      return false;
    }
  }
  const std::span<const uint8_t> file =
      unpacked.empty() ? packedFile : std::span<const uint8_t>(unpacked);
  size_t at = 0;
  const auto readByte = [&](uint8_t& b) {
    if (at >= file.size()) {
      error = "MDXReadByte:OverPointer";
      return false;
    }
    b = file[at++];
    return true;
  };
  uint8_t b = 0;
  if (!readByte(b)) return false;
  if (b == 0x00) {
    error = "先頭バイトが$00です。";
    return false;
  }
  while (b != 0x0D) {
    if (song.title.size() < kMaxTitle) song.title.push_back(static_cast<char>(b));
    if (!readByte(b)) return false;
  }
  // A title of several lines holds CR LF pairs before its CR LF 0x1A end.
  if (const size_t end = FindTitleEnd(file, at - 1); end != at - 1) {
    for (size_t i = at - 1; i < end && song.title.size() < kMaxTitle; ++i)
      song.title.push_back(static_cast<char>(file[i]));
    at = end + 1;
  }
  uint8_t lf = 0, eof = 0;
  if (!readByte(lf)) return false;
  if (lf != 0x0A || !readByte(eof) || eof != 0x1A) {
    if (error.empty()) error = "タイトル終了が$0a,1a以外です。";
    return false;
  }
  if (!readByte(b)) return false;
  size_t nameLength = 0;
  while (b != 0x00) {
    if (++nameLength > kMaxPdxName) {
      error = "PDXファイル名が127文字以上です。";
      return false;
    }
    if (!readByte(b)) return false;
  }
  if (at >= kMaxBodyStart) {
    error = "データ開始位置が$10000以上です。";
    return false;
  }
  std::vector<uint8_t> body;
  if (lzx::IsLzx(file, at)) {
    const lzx::LzxResult r = lzx::Unpack(file, at, kMdxBufferSize - sizeof mxdrv::kMdxHeader, body);
    if (r != lzx::LzxResult::Ok) {
      error = lzx::ResultText(r);
      return false;
    }
  } else {
    body.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
  }
  if (body.empty()) {
    error = "MDXReadByte:OverPointer";
    return false;
  }
  // A body ending on a 0x0F gets four more, as the driver reads ahead.
  if (body.back() == 0x0F) body.insert(body.end(), 4, 0x0F);
  if (body.size() > kMdxBufferSize - sizeof mxdrv::kMdxHeader) {
    error = "MDXバッファに収まりません。";
    return false;
  }
  song.buffer.assign(std::begin(mxdrv::kMdxHeader), std::end(mxdrv::kMdxHeader));
  song.buffer.insert(song.buffer.end(), body.begin(), body.end());
  return true;
}

bool BuildPdxBuffer(std::span<const uint8_t> file, std::vector<uint8_t>& buffer,
                    std::string& error) {
  buffer.assign(std::begin(mxdrv::kPdxHeader), std::end(mxdrv::kPdxHeader));
  const size_t room = kPdxBufferSize - sizeof mxdrv::kPdxHeader;
  if (lzx::IsLzx(file, 0)) {
    std::vector<uint8_t> bank;
    const lzx::LzxResult r = lzx::Unpack(file, 0, room, bank);
    if (r != lzx::LzxResult::Ok) {
      error = lzx::ResultText(r);
      buffer.clear();
      return false;
    }
    buffer.insert(buffer.end(), bank.begin(), bank.end());
    return true;
  }
  if (file.size() > room) {
    error = "PDXバッファに収まりません。";
    buffer.clear();
    return false;
  }
  buffer.insert(buffer.end(), file.begin(), file.end());
  return true;
}

bool IsKaguraSampleTitle(const std::string& title) {
  return LowerAscii(title).find("by kirameki") != std::string::npos;
}

}  // namespace hibiki
