// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/PlayModes.h"

#include <algorithm>

namespace hibiki {

// Gives the texts for a play mode and the loop maximum, and chooses the row that plays next.
// ChooseNextRow keeps no state: it works from the rows, mode and tick passed in and returns an
// index that the caller must still check.
std::string PlayModeCaption(int32_t mode) {
  switch (mode) {
    case pmSingle: return "Single";
    case pmAll: return "ALL";
    case pmAllRepeat: return "ALLRep";
    case pmRandom: return "Random";
    case pmNone: return "None";
    default: return "Error";
  }
}

std::string PlayModeMenuText(int32_t mode) {
  switch (mode) {
    case pmSingle: return "プレイモード->単曲リピート";
    case pmAll: return "プレイモード->全曲";
    case pmAllRepeat: return "プレイモード->全曲リピート";
    case pmRandom: return "プレイモード->ランダム";
    case pmNone: return "プレイモード->リピートしない";
    default: return {};
  }
}

int32_t ClampLoopMax(int32_t loopMax) { return std::clamp(loopMax, kLoopMaxMin, kLoopMaxMax); }

std::string LoopText(int32_t loopMax) { return "AUTO " + std::to_string(loopMax) + " Loop."; }

int32_t ChooseNextRow(const std::vector<TFilesItem>& rows, int32_t playingRow, int32_t mode,
                      int32_t direction, uint32_t tick) {
  const auto count = static_cast<int32_t>(rows.size());
  const int32_t p = playingRow;
  if (p < 0) return -1;
  // Explicit steps ignore the mode and may leave the list: row 0 going back gives -1.
  if (direction < 0) return p - 1;
  if (direction > 0) return p + 1;
  auto isFile = [&](int32_t i) {
    return i >= 0 && i < count && rows[static_cast<size_t>(i)].Kind == fkFile;
  };
  switch (mode) {
    case pmSingle: return p;
    case pmAll: return p + 1;
    case pmAllRepeat: {
      // Wraps to the first file when the next row is not one, even if more files follow further
      // down.
      if (isFile(p + 1)) return p + 1;
      for (int32_t i = 0; i < count; ++i)
        if (isFile(i)) return i;
      return -1;
    }
    case pmRandom: {
      std::vector<int32_t> files;
      for (int32_t i = 0; i < count; ++i)
        if (isFile(i)) files.push_back(i);
      if (files.empty()) return -1;
      // With files at rows 2, 3 and 5, tick 7 gives 7 % 3 = 1, so row 3. The playing row can be
      // drawn again.
      return files[tick % files.size()];
    }
    default: return -1;
  }
}

}  // namespace hibiki
