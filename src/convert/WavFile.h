#pragma once
// A 16-bit stereo PCM WAV file written block by block; the header is completed
// when the file is closed.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace hibiki {

class WavFile {
 public:
  WavFile() = default;
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Creates (replaces) the file; false when it cannot be written.
  bool Create(const std::string& path, int32_t rate);
  bool Write(const void* data, size_t bytes);
  bool WriteSilence(size_t bytes);
  // Completes the header and closes; false on a write error.
  bool Close();
  // Closes and deletes the file (a failed or aborted render leaves nothing).
  void Discard();
  uint64_t DataBytes() const { return dataBytes_; }

 private:
  // Declared before file_: the stream writes through it until it is closed.
  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
  std::string path_;
  int32_t rate_ = 0;
  uint64_t dataBytes_ = 0;
};

}  // namespace hibiki
