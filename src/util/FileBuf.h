// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Buffered data files (_filebuf) and the stream functions: the one byte encoding of
// the program's own data files (catalog, online lists, font pack, batch list).
//   byte 1 byte; word 2 bytes and integer 4 bytes, little-endian (integer signed);
//   boolean 1 byte, 0x00 true and any other byte false (written 0xFF);
//   string one length byte n (0..255), then n bytes of code-page-932 text.
//
// Reading past the end raises std::out_of_range; a string longer than 255 bytes
// raises std::length_error before anything is written.

#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace hibiki {

inline constexpr size_t kMaxDataStringLength = 255;

// Reads a whole file with one read and parses it from memory.
class TReadFileBuf {
 public:
  // Keeps the name; Size and Position 0, no data.
  void Init(const std::string& fileName);
  // Reads the whole file; Position 0. False (and Size 0) when it cannot be read.
  bool Load();
  // Uses bytes as the file's contents (data that is already in memory).
  void Assign(std::vector<uint8_t> bytes);

  const std::string& FileName() const { return fileName_; }
  int32_t Size() const { return size_; }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t position);
  // The file's bytes followed by one zero byte.
  const std::vector<uint8_t>& Data() const { return data_; }

  uint8_t ReadByte();
  uint16_t ReadWord();
  int32_t ReadInt();
  bool ReadBool();
  std::string ReadStr();

 private:
  const uint8_t* Take(int32_t bytes);

  std::string fileName_;
  int32_t size_ = 0;
  int32_t position_ = 0;
  std::vector<uint8_t> data_;
};

// Collects up to Capacity bytes before each write to the file. End every writer with
// Close: destroying it closes the file without writing what is still waiting.
class TWriteFileBuf {
 public:
  static constexpr int32_t Capacity = 1048576;

  // Keeps the name and creates the file at once (an existing file is replaced).
  // False when it cannot be created.
  bool Init(const std::string& fileName);

  void WriteByte(uint8_t value);
  void WriteWord(uint16_t value);
  void WriteInt(int32_t value);
  void WriteBool(bool value);
  void WriteStr(const std::string& text);

  // Writes the waiting bytes; false on a write error.
  bool Flush();
  // Writes the waiting bytes and closes the file; false when any write failed.
  bool Close();

  const std::string& FileName() const { return fileName_; }
  int32_t Count() const { return count_; }
  bool Failed() const { return failed_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void Reserve(int32_t bytes);
  void Append(const uint8_t* p, size_t n);

  std::string fileName_;
  std::vector<uint8_t> buffer_;
  int32_t count_ = 0;
  std::unique_ptr<std::FILE, FileCloser> stream_;
  bool failed_ = false;
};

// Stream functions for files read and written in place. Reads that find the stream
// ending raise std::ios_base::failure.
std::string ReadStreamStr(std::istream& in);
uint8_t ReadStreamByte(std::istream& in);
int32_t ReadStreamInt(std::istream& in);
void WriteStreamStr(std::ostream& out, const std::string& text);
void WriteStreamInt(std::ostream& out, int32_t value);

}  // namespace hibiki
