// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The DSP plug-in host as the output engine sees it: processes a rendered block
// in place.

#include <cstddef>
#include <cstdint>

namespace hibiki {

class IDspHost {
 public:
  virtual ~IDspHost() = default;
  // block holds capacity samples; lengthBytes of them (from the start) are the
  // block's audio at the given rate.
  virtual void Process(int16_t* block, size_t capacity, int32_t rate, uint32_t lengthBytes) = 0;
};

}  // namespace hibiki
