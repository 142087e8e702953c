// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/FileBuf.h"

#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace hibiki {

// ---- TReadFileBuf ------------------------------------------------------------------

void TReadFileBuf::Init(const std::string& fileName) {
  fileName_ = fileName;
  size_ = 0;
  position_ = 0;
  data_.clear();
}

bool TReadFileBuf::Load() {
  size_ = 0;
  position_ = 0;
  data_.clear();
  // Opening at the end makes tellg return the file's size.
  std::ifstream in(fileName_, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // The limit leaves room for the extra zero byte within the int32_t range.
  if (size < 0 || size > std::numeric_limits<int32_t>::max() - 1) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1, 0);
  // The stream still stands at the end from measuring the size.
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  // The members change only after a complete read, so a failed one leaves the object empty.
  data_ = std::move(bytes);
  size_ = static_cast<int32_t>(size);
  return true;
}

void TReadFileBuf::Assign(std::vector<uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1))
    throw std::length_error("data too large");
  size_ = static_cast<int32_t>(bytes.size());
  // size_ was taken before this, so the closing zero is not counted and reads cannot reach it.
  bytes.push_back(0);
  data_ = std::move(bytes);
  position_ = 0;
}

void TReadFileBuf::SetPosition(int32_t position) {
  // The position just behind the last byte is allowed; the next read there throws.
  if (position < 0 || position > size_) throw std::out_of_range("position outside the file");
  position_ = position;
}

// Every read goes through here. The check comes before the move, so a failed call leaves the
// position alone. Comparing with the remaining size avoids the overflow that position_ + bytes
// could have. The pointer is good only until data_ is replaced.
const uint8_t* TReadFileBuf::Take(int32_t bytes) {
  if (bytes > size_ - position_) throw std::out_of_range("read past the end of " + fileName_);
  const uint8_t* p = data_.data() + position_;
  position_ += bytes;
  return p;
}

uint8_t TReadFileBuf::ReadByte() { return *Take(1); }

uint16_t TReadFileBuf::ReadWord() {
  const uint8_t* p = Take(2);
  // The low byte comes first: 0x34 0x12 reads as 0x1234.
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

int32_t TReadFileBuf::ReadInt() {
  const uint8_t* p = Take(4);
  // The bytes are widened to unsigned before shifting, because a high byte of 0x80 or more shifted
  // by 24 would not fit a signed int.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

bool TReadFileBuf::ReadBool() { return ReadByte() == 0x00; }

std::string TReadFileBuf::ReadStr() {
  const uint8_t n = ReadByte();
  if (n == 0) return {};
  // If the text is cut short this throws with the length byte already consumed.
  const uint8_t* p = Take(n);
  return std::string(reinterpret_cast<const char*>(p), n);
}

// ---- TWriteFileBuf -----------------------------------------------------------------

bool TWriteFileBuf::Init(const std::string& fileName) {
  fileName_ = fileName;
  count_ = 0;
  failed_ = false;
  // Gives the buffer its full size, which Append relies on; Init must therefore run before any
  // write. It happens even when the file cannot be created, so later writes still have memory to
  // go to.
  buffer_.assign(static_cast<size_t>(Capacity), 0);
  // A file still open from an earlier Init is closed by reset, and its waiting bytes are dropped.
  stream_.reset(std::fopen(fileName.c_str(), "wb"));
  failed_ = !stream_;
  return !failed_;
}

// Makes room for an item before it is appended. The flush comes as soon as the item would fill the
// buffer exactly: 1048572 waiting bytes plus 4 already trigger it.
void TWriteFileBuf::Reserve(int32_t bytes) {
  if (count_ + bytes >= Capacity) Flush();
}

// Does no bounds check; the caller must have reserved at least n bytes.
void TWriteFileBuf::Append(const uint8_t* p, size_t n) {
  std::memcpy(buffer_.data() + count_, p, n);
  count_ += static_cast<int32_t>(n);
}

void TWriteFileBuf::WriteByte(uint8_t value) {
  Reserve(1);
  Append(&value, 1);
}

void TWriteFileBuf::WriteWord(uint16_t value) {
  Reserve(2);
  const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  Append(b, 2);
}

void TWriteFileBuf::WriteInt(int32_t value) {
  Reserve(4);
  const uint32_t v = static_cast<uint32_t>(value);
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                        static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  Append(b, 4);
}

void TWriteFileBuf::WriteBool(bool value) { WriteByte(value ? 0x00 : 0xFF); }

void TWriteFileBuf::WriteStr(const std::string& text) {
  if (text.size() > kMaxDataStringLength) throw std::length_error("string longer than 255 bytes");
  // Covers the longest case, one length byte and 255 text bytes, so a single call serves both
  // appends.
  Reserve(256);
  const uint8_t n = static_cast<uint8_t>(text.size());
  Append(&n, 1);
  Append(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool TWriteFileBuf::Flush() {
  if (count_ > 0) {
    if (!stream_ ||
        std::fwrite(buffer_.data(), 1, static_cast<size_t>(count_), stream_.get()) !=
            static_cast<size_t>(count_) ||
        std::fflush(stream_.get()) != 0)
      failed_ = true;
    // The bytes are given up even after a failed write, which keeps room in the buffer for further
    // appends.
    count_ = 0;
  }
  return !failed_;
}

bool TWriteFileBuf::Close() {
  Flush();
  // release hands the file over before fclose, so the unique_ptr does not close it again. An error
  // reported by fclose counts as a failed write.
  if (stream_ && std::fclose(stream_.release()) != 0) failed_ = true;
  return !failed_;
}

// ---- stream functions --------------------------------------------------------------

namespace {
void ReadExactly(std::istream& in, char* p, std::streamsize n) {
  // For zero bytes the stream is not touched, so an empty string may be the last item.
  if (n > 0 && !in.read(p, n)) throw std::ios_base::failure("stream ends inside an item");
}
}  // namespace

std::string ReadStreamStr(std::istream& in) {
  const uint8_t n = ReadStreamByte(in);
  std::string text(n, '\0');
  ReadExactly(in, text.data(), n);
  return text;
}

uint8_t ReadStreamByte(std::istream& in) {
  char c;
  ReadExactly(in, &c, 1);
  return static_cast<uint8_t>(c);
}

int32_t ReadStreamInt(std::istream& in) {
  uint8_t b[4];
  ReadExactly(in, reinterpret_cast<char*>(b), 4);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}

void WriteStreamStr(std::ostream& out, const std::string& text) {
  if (text.size() > kMaxDataStringLength) throw std::length_error("string longer than 255 bytes");
  // The length goes out as one raw byte, which the check above makes possible. Write errors are
  // not tested here; they remain in the stream's state for the caller.
  out.put(static_cast<char>(text.size()));
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteStreamInt(std::ostream& out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}

}  // namespace hibiki
