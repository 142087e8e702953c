// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A driver with a log of its register writes, tick by tick.

#include <cstdint>
#include <utility>
#include <vector>

#include "fmp/FmpDriver.h"

namespace hibiki::fmp::testing {

using Writes = std::vector<std::pair<uint16_t, uint8_t>>;

class WriteLog {
 public:
  explicit WriteLog(Driver& driver) : driver_(driver) {
    driver_.SetWriteHook(
        [](void* self, uint16_t a, uint8_t v) {
          static_cast<WriteLog*>(self)->writes_.push_back({a, v});
        },
        this);
  }
  ~WriteLog() { driver_.SetWriteHook(nullptr, nullptr); }
  // The writes of the next tick.
  Writes Tick() {
    writes_.clear();
    driver_.Tick();
    return writes_;
  }
  // The writes of the next tick without the timer writes (0x26, 0x27) it starts with.
  Writes TickBody() {
    Writes w = Tick();
    if (w.size() >= 2 && w[0].first == 0x26 && w[1].first == 0x27)
      w.erase(w.begin(), w.begin() + 2);
    return w;
  }
  Writes Take() { return std::exchange(writes_, {}); }

 private:
  Driver& driver_;
  Writes writes_;
};

// Key-on ticks (1-based) of FM channel code `code` over `ticks` ticks.
inline std::vector<int> KeyOnTicks(Driver& driver, uint8_t code, int ticks) {
  WriteLog log(driver);
  std::vector<int> result;
  for (int t = 1; t <= ticks; ++t) {
    for (const auto& [a, v] : log.Tick())
      if (a == 0x28 && (v & 0x0F) == code && (v & 0xF0)) {
        result.push_back(t);
        break;
      }
  }
  return result;
}

inline std::vector<int> KeyOffTicks(Driver& driver, uint8_t code, int ticks) {
  WriteLog log(driver);
  std::vector<int> result;
  for (int t = 1; t <= ticks; ++t) {
    for (const auto& [a, v] : log.Tick())
      if (a == 0x28 && v == code) {
        result.push_back(t);
        break;
      }
  }
  return result;
}

}  // namespace hibiki::fmp::testing
