// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds the output lock (the exclusive side of the output engine's lock) for a scope.

#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"

namespace hibiki {

class OutputLockGuard {
 public:
  OutputLockGuard() : out_(sdPCMOut()) { out_.Lock(); }
  ~OutputLockGuard() { out_.Unlock(); }
  OutputLockGuard(const OutputLockGuard&) = delete;
  OutputLockGuard& operator=(const OutputLockGuard&) = delete;

 private:
  TPCMOut& out_;
};

}  // namespace hibiki
