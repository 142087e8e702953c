// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Multi-reader / single-writer lock. The thread that holds the write side may
// take it again (and may take the read side) any number of times; each Begin
// needs its End. A thread holding only the read side must not ask for the
// write side (that would wait for itself).

#include <condition_variable>
#include <mutex>
#include <thread>

namespace hibiki {

class RWLock {
 public:
  RWLock() = default;
  RWLock(const RWLock&) = delete;
  RWLock& operator=(const RWLock&) = delete;

  void BeginRead();
  void EndRead();
  void BeginWrite();
  void EndWrite();
  // True when the calling thread holds the write side.
  bool IsWriter() const;

  class ReadGuard {
   public:
    explicit ReadGuard(RWLock& lock) : lock_(lock) { lock_.BeginRead(); }
    ~ReadGuard() { lock_.EndRead(); }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

   private:
    RWLock& lock_;
  };

  class WriteGuard {
   public:
    explicit WriteGuard(RWLock& lock) : lock_(lock) { lock_.BeginWrite(); }
    ~WriteGuard() { lock_.EndWrite(); }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

   private:
    RWLock& lock_;
  };

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::thread::id writer_{};
  int writeDepth_ = 0;  // nested write and read entries of the writer
  int readers_ = 0;     // read entries of other threads
  int writersWaiting_ = 0;
};

}  // namespace hibiki
