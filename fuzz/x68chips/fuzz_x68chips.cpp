// SPDX-License-Identifier: GPL-3.0-or-later
// The X68000 sound chips driven by arbitrary bytes: register writes (songs can
// write any OPM register), sample starts over any data and any parameters,
// and rendering in between.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "x68pcm/Msm6258.h"
#include "x68pcm/Pcm8.h"
#include "ym2151/Ym2151.h"

// Reads the input as three-byte commands: the low three bits of the first byte pick the action,
// the other two bytes carry its arguments. The chips are local, so no state passes from one input
// to the next, and one or two bytes left at the end are ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki::chips;
  Ym2151 opm;
  Pcm8 pcm;
  Msm6258 adpcm;
  std::vector<int16_t> fm(2 * 512);
  std::vector<int32_t> mix(2 * 512);
  size_t budget = 50000;  // frames rendered per input
  for (size_t i = 0; i + 3 <= size; i += 3) {
    const uint8_t op = data[i], a = data[i + 1], b = data[i + 2];
    // Samples are the bytes after this command, which later turns also read as commands; they
    // outlive the chips.
    const uint8_t* tail = data + i + 3;
    const size_t tailBytes = size - i - 3;
    switch (op & 7) {
      case 0:
      case 1: opm.Write(a, b); break;
      case 2: {
        // At most 256 frames, within fm's 512; once the budget is spent this is 0 and the commands
        // still run.
        const size_t frames = std::min<size_t>(b + 1u, budget);
        budget -= frames;
        opm.Generate(fm.data(), frames);
        (void)opm.ReadStatus();
        (void)opm.SamplesUntilOverflow(a & 1);
        break;
      }
      case 3:
        // Format bits 0 to 3 wrap to 0, 1, 2, 0; b = 0x25 gives up to 592 bytes and -3.
        pcm.Play(a & 15, tail, std::min<size_t>(tailBytes, b * 16u),
                 static_cast<PcmFormat>(((op >> 3) & 3) % 3), (a >> 4) - 4, (b & 31) - 8, op >> 5);
        break;
      case 4: {
        // At most 511 frames, so mix is never overrun.
        const size_t frames = std::min<size_t>(b * 2u + 1u, budget);
        budget -= frames;
        pcm.SetInterpolation(a % 4);
        pcm.Mix(mix.data(), frames);
        adpcm.Mix(mix.data(), frames);
        break;
      }
      case 5: adpcm.Play(tail, std::min<size_t>(tailBytes, b * 8u), a & 7, a >> 4); break;
      case 6:
        pcm.SetRate(a & 15, b & 15);
        pcm.SetVolume(a >> 4, b >> 3);
        pcm.SetPan(a & 9, b);
        adpcm.SetRate(b);
        break;
      default:
        pcm.Stop(a & 15);
        if (b & 1) opm.Reset();
        break;
    }
  }
  return 0;
}
