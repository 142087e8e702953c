// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a transfer of the online service reports its progress: the main
// window's download panel, or nothing (hibiki-cli, tests).

#include <cstdint>
#include <string>

namespace hibiki {

class ITransferProgress {
 public:
  virtual ~ITransferProgress() = default;
  virtual void OnTransferStart(const std::string& caption) = 0;
  // setText: the status becomes text; setPosition: the bar shows position of
  // maximum.
  virtual void OnTransferProgress(bool setText, bool setPosition, int64_t position, int64_t maximum,
                                  const std::string& text) = 0;
  virtual void OnTransferEnd() = 0;
};

}  // namespace hibiki
