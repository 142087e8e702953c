/*
 * Writes a WAV file through one buffered stdio stream. Create puts down a header with a data size
 * of 0, Write appends and counts the bytes, and Close goes back to the start and writes the header
 * again with the final count. A file still open when the object ends is deleted, so a caller that
 * wants to keep it must call Close.
 */
#include "convert/WavFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace hibiki {
namespace {

constexpr size_t kHeaderBytes = 44;
// The header stores sizes in 32 bits, and the RIFF size is the data size plus 36; this cap keeps
// both from wrapping.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;
constexpr size_t kStreamBufferBytes = size_t{1} << 18;

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

std::array<uint8_t, kHeaderBytes> Header(int32_t rate, uint32_t dataBytes) {
  std::array<uint8_t, kHeaderBytes> h{};
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 88200 data bytes give 88236.
  Put32(h.data() + 4, dataBytes + kHeaderBytes - 8);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h.data() + 16, 16);
  Put16(h.data() + 20, 1);
  Put16(h.data() + 22, 2);
  Put32(h.data() + 24, static_cast<uint32_t>(rate));
  Put32(h.data() + 28, static_cast<uint32_t>(rate) * 4);
  Put16(h.data() + 32, 4);
  Put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h.data() + 40, dataBytes);
  return h;
}

}  // namespace

WavFile::~WavFile() {
  if (file_ != nullptr) Discard();
}

bool WavFile::Create(const std::string& path, int32_t rate) {
  if (file_ != nullptr) Close();  // the stream buffer serves one file at a time
  path_ = path;
  rate_ = rate;
  dataBytes_ = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  // Large writes: a render of minutes would otherwise make thousands of small
  // system calls.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kStreamBufferBytes);
  // Must come before the first write, since setvbuf is only allowed on a stream not yet used.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kStreamBufferBytes);
  const auto h = Header(rate, 0);
  return std::fwrite(h.data(), 1, h.size(), file_) == h.size();
}

bool WavFile::Write(const void* data, size_t bytes) {
  // A block that would pass the cap is refused whole, before a byte of it is written.
  if (file_ == nullptr || dataBytes_ + bytes > kMaxDataBytes) return false;
  if (std::fwrite(data, 1, bytes, file_) != bytes) return false;
  dataBytes_ += bytes;
  return true;
}

bool WavFile::WriteSilence(size_t bytes) {
  static const std::array<uint8_t, 4096> zeros{};
  while (bytes > 0) {
    const size_t n = std::min(bytes, zeros.size());
    if (!Write(zeros.data(), n)) return false;
    bytes -= n;
  }
  return true;
}

bool WavFile::Close() {
  if (file_ == nullptr) return false;
  const auto h = Header(rate_, static_cast<uint32_t>(dataBytes_));
  bool ok = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), file_) == h.size();
  // fclose comes first in the expression so that it runs even after a failed header write; it also
  // reports errors from the last flush.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok;
}

void WavFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!path_.empty()) std::remove(path_.c_str());
}

}  // namespace hibiki
