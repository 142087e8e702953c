// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A JACK server with its dummy backend, started for one test under a name of its
// own (JACK_DEFAULT_SERVER points this process at it), and a capture client that
// records two ports.

#include <atomic>
#include <jack/jack.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hibiki::audiotest {

class JackServer {
 public:
  // Starts "jackd -d dummy" at rate with the given period; Running() tells success.
  JackServer(unsigned rate, unsigned period);
  ~JackServer();  // stops the server and waits for it
  // Ends the server with the signal (SIGTERM: an orderly shut-down; SIGKILL: a
  // crash) and waits for it.
  void Stop(int signal);
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;
  bool Running() const { return ready_; }
  // Whether the server process is still there (it may die after starting).
  bool Alive();
  // What the server printed, for failure messages.
  std::string Log() const;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string logPath_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

// Records two input ports as float frames into a buffer of fixed capacity.
class JackCapture {
 public:
  explicit JackCapture(size_t capacityFrames);
  ~JackCapture();
  JackCapture(const JackCapture&) = delete;
  JackCapture& operator=(const JackCapture&) = delete;
  bool Ok() const { return client_ != nullptr; }
  // Connects the output ports of the client whose name starts with prefix.
  bool ConnectFrom(const std::string& clientPrefix);
  size_t Frames() const { return frames_.load(); }
  // The recording as 16-bit stereo (float × 32768, rounded).
  std::vector<int16_t> AsPcm16() const;

 private:
  static int Process(jack_nframes_t n, void* self);
  jack_client_t* client_ = nullptr;
  jack_port_t* in_[2] = {nullptr, nullptr};
  std::vector<float> data_;  // interleaved
  size_t capacity_;
  std::atomic<size_t> frames_{0};
};

}  // namespace hibiki::audiotest
