// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/RWLock.h"

namespace hibiki {

// Counts read and write entries under one mutex, which is held for the bookkeeping and not while a
// section runs. Threads that cannot enter sleep on changed_ until the counts they wait for are
// zero. The writer's own read entries raise writeDepth_, so the lock goes free only when all its
// Begin calls are matched.
void RWLock::BeginRead() {
  std::unique_lock<std::mutex> lk(mutex_);
  const auto self = std::this_thread::get_id();
  if (writeDepth_ > 0 && writer_ == self) {
    ++writeDepth_;
    return;
  }
  // Readers do not queue behind waiting writers: a thread may nest read
  // sections, and a queued writer would otherwise block its inner entry.
  changed_.wait(lk, [&] { return writeDepth_ == 0; });
  ++readers_;
}

void RWLock::EndRead() {
  std::lock_guard<std::mutex> lk(mutex_);
  if (writeDepth_ > 0 && writer_ == std::this_thread::get_id()) {
    if (--writeDepth_ == 0) {
      writer_ = {};
      changed_.notify_all();
    }
    return;
  }
  // The first test keeps a surplus EndRead from making the count negative.
  if (readers_ > 0 && --readers_ == 0) changed_.notify_all();
}

void RWLock::BeginWrite() {
  std::unique_lock<std::mutex> lk(mutex_);
  const auto self = std::this_thread::get_id();
  if (writeDepth_ > 0 && writer_ == self) {
    ++writeDepth_;
    return;
  }
  ++writersWaiting_;
  changed_.wait(lk, [&] { return writeDepth_ == 0 && readers_ == 0; });
  --writersWaiting_;
  writer_ = self;
  writeDepth_ = 1;
}

void RWLock::EndWrite() {
  std::lock_guard<std::mutex> lk(mutex_);
  // A call from a thread that does not hold the write side changes nothing.
  if (writeDepth_ == 0 || writer_ != std::this_thread::get_id()) return;
  if (--writeDepth_ == 0) {
    writer_ = {};
    changed_.notify_all();
  }
}

bool RWLock::IsWriter() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return writeDepth_ > 0 && writer_ == std::this_thread::get_id();
}

}  // namespace hibiki
