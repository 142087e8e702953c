// SPDX-License-Identifier: GPL-3.0-or-later
// Pins PCM8's exact mix over a long scripted run: every format, rate,
// volume, pan and interpolation, notes cut short and restarted, blocks of
// any length. Any change to the mixing that alters a single bit changes it.
#include <gtest/gtest.h>

#include <vector>

#include "fm/OutputHash.h"
#include "x68pcm/Pcm8.h"

namespace hibiki::chips {
namespace {

using testing::OutputHash;
using testing::ScriptRandom;

TEST(Pcm8Golden, ScriptedRunMixesTheSameBits) {
  ScriptRandom rng(7);
  std::vector<uint8_t> data(200000);
  for (uint8_t& b : data) b = rng.Byte();
  Pcm8 pcm(62500);
  OutputHash hash;
  std::vector<int32_t> mix;
  for (size_t done = 0; done < 62500 * 30;) {
    const int voice = static_cast<int>(rng.Below(9));  // 8 is no voice: ignored
    switch (rng.Below(8)) {
      case 0:
      case 1:
      case 2: {
        const size_t start = rng.Below(190000), bytes = rng.Below(rng.Chance(10) ? 8 : 10000);
        pcm.Play(voice, data.data() + start, bytes, static_cast<PcmFormat>(rng.Below(3)),
                 static_cast<int>(rng.Below(8)), static_cast<int>(rng.Below(17)),
                 static_cast<int>(rng.Below(4)));
        break;
      }
      case 3: pcm.Stop(voice); break;
      case 4: pcm.SetVolume(voice, static_cast<int>(rng.Below(16))); break;
      case 5: pcm.SetPan(voice, static_cast<int>(rng.Below(4))); break;
      case 6: pcm.SetRate(voice, static_cast<int>(rng.Below(8))); break;
      default:
        if (rng.Chance(20)) pcm.SetInterpolation(static_cast<int>(rng.Below(3)));
        break;
    }
    const size_t n = 1 + rng.Below(rng.Chance(10) ? 3000 : 400);
    mix.assign(2 * n, static_cast<int32_t>(rng.Below(3)) - 1);
    pcm.Mix(mix.data(), n);
    hash.Add(mix);
    done += n;
  }
  EXPECT_EQ(hash.Value(), 0x19223df9e4e1e144u) << std::hex << "0x" << hash.Value();
}

}  // namespace
}  // namespace hibiki::chips
