// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The play modes and the choice of the song that follows the current one.

#include <cstdint>
#include <string>
#include <vector>

#include "files/FilesItem.h"

namespace hibiki {

enum TPlayMode : int32_t { pmSingle = 0, pmAll = 1, pmAllRepeat = 2, pmRandom = 3, pmNone = 4 };

// Caption on the MODE button ("Error" for an unknown value).
std::string PlayModeCaption(int32_t mode);
// Menu text of a mode ("" for an unknown value).
std::string PlayModeMenuText(int32_t mode);

inline constexpr int32_t kLoopMaxMin = 1;
inline constexpr int32_t kLoopMaxMax = 99;
int32_t ClampLoopMax(int32_t loopMax);
// "AUTO n Loop."
std::string LoopText(int32_t loopMax);

// The row to play after the playing row p: direction -1 or +1 steps without
// wrapping; direction 0 follows the play mode (Random takes the file row at
// tick mod the number of file rows). -1 when nothing is to play. The row is not
// checked for being a file (the caller plays only file rows).
int32_t ChooseNextRow(const std::vector<TFilesItem>& rows, int32_t playingRow, int32_t mode,
                      int32_t direction, uint32_t tick);

}  // namespace hibiki
