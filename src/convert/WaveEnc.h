// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The renderer of batch conversion (Twaveenc): it pulls the samples from the
// driver layer itself, as fast as the driver makes them, with its own loop
// count, fade, volume, rate and blank times, and skips the song's leading
// silence. The output engine is held off meanwhile (the window's modal flag),
// and the DSP plug-in, when one is attached and asked for, is fed only by the
// renderer. Shared by the conversion window and hibiki-cli.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace hibiki {

class IPcmWriter;
class TPlayerWindowFlags;

struct TRenderOptions {
  int32_t rate = 44100;
  int32_t loops = 2;      // LoopMax
  bool fade = true;       // at LoopMax: fade out, or stop at once
  bool useDsp = false;    // EnableDSP
  int32_t volume = 1024;  // 1024 = unity, up to 16384
  int32_t headMs = 0;     // silence before the song
  int32_t tailMs = 0;     // silence after the song
  double maxSeconds = 0;  // 0 = no limit; cuts the song after that much audio
  // -1: nothing is written before the first audible block. Otherwise exactly
  // this many frames of the song are dropped, audible or not (the channels of a
  // song rendered one by one keep the timing of the mix).
  int64_t leadFrames = -1;
};

// Starts the song to render; false with the reason otherwise.
using TStartSong = std::function<bool(std::string& reason)>;

enum class TRenderResult {
  Written,  // the writer holds the song
  Failed,   // the song could not be started or the file not written
  Silent,   // the song stayed silent to its end (or to the time limit)
  Aborted,  // the abort flag was set
};

// What went wrong, for the window's messages (RenderFailureText).
enum class TRenderFailure {
  None,
  ZeroRate,        // the rate is 0
  FolderUnusable,  // the free space of the output folder cannot be read
  DiskFull,        // 1 MiB or less is free
  SourceMissing,   // the song file does not exist
  CannotCreate,    // the output file cannot be created
  SongFailed,      // the song could not be started
  WriteFailed,     // a block could not be written
  Aborted,
};

// The conversion window's text of a failure (code page 932 is not used: UTF-8).
const char* RenderFailureText(TRenderFailure failure);

// Bytes free for an unprivileged writer in the folder; -1 when unknown.
int64_t FreeBytesIn(const std::string& folder);

class Twaveenc {
 public:
  static constexpr uint32_t kFirstBlockFrames = 4;    // until the first audible block
  static constexpr uint32_t kBlockFrames = 1024;      // after it
  static constexpr uint32_t kDroppedFrames = 128;     // rendered and dropped at the start
  static constexpr int32_t kAudibleLevel = 5;         // leading blocks at or below it are skipped
  static constexpr int32_t kTailLevel = 4;            // a plug-in's tail ends at or below it
  static constexpr int32_t kPlayTimeLimit = 1000000;  // a song that never ends stops here
  static constexpr int64_t kMinimumFreeBytes = 1048576;
  static constexpr uint32_t kProgressIntervalMs = 100;

  // position and length of the song in the current driver's own unit.
  using TProgress = std::function<void(int32_t position, int32_t length)>;

  Twaveenc() = default;

  // At most every 100 ms while rendering.
  void SetProgress(TProgress progress) { progress_ = std::move(progress); }
  // Called once per rendered block (the window lets its pending events run).
  void SetIdle(std::function<void()> idle) { idle_ = std::move(idle); }
  // A flag of the caller's that aborts the render as the own one does (a signal).
  void SetExternalAbort(const std::atomic<bool>* flag) { externalAbort_ = flag; }
  // Asks the render in progress to stop ("STOP").
  void Abort() { abort_ = true; }

  // Renders the song started by startSong into writer. folder is where the file
  // goes (its free space is watched). window's modal flag holds the output
  // engine off. Unless the result is Written, reason says why and failure names
  // it; the caller discards the file then.
  TRenderResult Render(const TStartSong& startSong, TPlayerWindowFlags& window, IPcmWriter& writer,
                       const std::string& folder, const TRenderOptions& options,
                       std::string& reason);

  TRenderFailure Failure() const { return failure_; }
  // Frames of the song dropped before the first written one (leading silence).
  int64_t LeadFrames() const { return leadFrames_; }
  // Frames written, blank times included.
  uint64_t FramesWritten() const { return framesWritten_; }
  // The largest sample magnitude written.
  int32_t WrittenPeak() const { return writtenPeak_; }

 private:
  TRenderResult Fail(TRenderFailure failure, std::string text, std::string& reason);
  bool Aborting() const;
  void FlushDsp(uint32_t blockBytes, int32_t rate);

  TProgress progress_;
  std::function<void()> idle_;
  const std::atomic<bool>* externalAbort_ = nullptr;
  std::atomic<bool> abort_{false};
  TRenderFailure failure_ = TRenderFailure::None;
  int64_t leadFrames_ = 0;
  uint64_t framesWritten_ = 0;
  int32_t writtenPeak_ = 0;
};

}  // namespace hibiki
