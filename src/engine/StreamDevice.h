#pragma once
// Pieces of the streaming output component: the debug sink that every device
// call result goes through, and the PortAudio stream that plays a StreamBuffer.

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/StreamBuffer.h"

namespace hibiki {

// TDDSDDebugOption values, combined as a set.
enum TDDSDDebugOption : uint32_t {
  dsoHaltOnError = 1u << 0,
  dsoDebugMessage = 1u << 1,
  dsoExceptOnError = 1u << 2,
};

// Raised for a failed device call when dsoExceptOnError is set.
class EDDSD : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDdsdDebugFileName = "ddsd.debug";

class DdsdDebugSink {
 public:
  void SetOptions(uint32_t options) { options_ = options; }
  uint32_t Options() const { return options_; }
  // Folder of the debug file (with a trailing separator); empty = the executable's.
  void SetFolder(const std::string& folder) { folder_ = folder; }

  // dsoDebugMessage: appends "debug#%.5d ... %s" to ddsd.debug, which is created
  // anew by the first message of the run. dsoExceptOnError: raises EDDSD.
  void Send(const std::string& text);

  // A device call result: 0 passes; anything else sends what + "(Error Code(%x))"
  // and, under dsoHaltOnError, marks the component halted. Returns true on success.
  bool Check(int result, const std::string& what);
  bool Halted() const { return halted_; }
  // Halts like a failed call under dsoHaltOnError (an invalid request).
  void HaltIfAsked() {
    if (options_ & dsoHaltOnError) halted_ = true;
  }

  // Starts a new run (the next message recreates the file); for tests.
  static void ResetRun();

 private:
  uint32_t options_ = dsoHaltOnError;
  std::string folder_;
  bool halted_ = false;
};

// A PortAudio output stream fed from a StreamBuffer on PortAudio's audio thread.
class PaBufferStream {
 public:
  PaBufferStream() = default;
  ~PaBufferStream();
  PaBufferStream(const PaBufferStream&) = delete;
  PaBufferStream& operator=(const PaBufferStream&) = delete;

  // Opens the stream on device for interleaved PCM of the given channels and bits
  // (8 unsigned, 16, 24 or 32 signed). Returns a PortAudio error code (0 = ok).
  int Open(int device, uint32_t rate, int channels, int bits, StreamBuffer& buffer);
  int Start();
  int Stop();  // waits for the audio thread to finish its current callback
  void Close();
  bool IsActive() const;
  bool IsOpen() const { return stream_ != nullptr; }

 private:
  static int Callback(const void*, void* output, unsigned long frames, const void*,
                      unsigned long, void* self);
  void* stream_ = nullptr;
  StreamBuffer* buffer_ = nullptr;
  uint32_t frameBytes_ = 4;
  std::chrono::milliseconds maxWait_{100};
};

}  // namespace hibiki
