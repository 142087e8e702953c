// SPDX-License-Identifier: GPL-3.0-or-later
// Pins PPZ8's exact mix over a long scripted run: both banks (8-bit PCM and
// ADPCM), pitches, volumes, pans, loops, both interpolations, blocks of any
// length. Any change to the mixing that alters a single bit changes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BankBuilder.h"
#include "fm/OutputHash.h"
#include "pc98pcm/Ppz8.h"

namespace hibiki::chips::pc98pcm {
namespace {

using chips::testing::OutputHash;
using chips::testing::ScriptRandom;

TEST(Ppz8Golden, ScriptedRunMixesTheSameBits) {
  ScriptRandom rng(11);
  auto pzi = testing::Pzi({3000, 17, 12000, 800}, 16000);
  for (size_t i = 0x920; i < pzi.size(); ++i) pzi[i] = rng.Byte();
  auto pvi = testing::Pvi(300);
  for (size_t i = 0x210; i < pvi.size(); ++i) pvi[i] = rng.Byte();
  Ppz8 ppz(55466);
  std::string error;
  ASSERT_TRUE(ppz.LoadBank(0, pzi, &error)) << error;
  ASSERT_TRUE(ppz.LoadBank(1, pvi, &error)) << error;
  OutputHash hash;
  std::vector<int32_t> mix;
  for (size_t done = 0; done < 55466 * 30;) {
    const int ch =
        static_cast<int>(rng.Below(9)) - (rng.Chance(5) ? 1 : 0);  // now and then no such channel
    switch (rng.Below(9)) {
      case 0:
      case 1: {
        const int bank = static_cast<int>(rng.Below(2));
        ppz.Play(ch, bank, bank ? 0 : static_cast<int>(rng.Below(5)));
        break;
      }
      case 2: ppz.Stop(ch); break;
      case 3: ppz.SetVolume(ch, static_cast<int>(rng.Below(18)) - 1); break;
      case 4: ppz.SetPan(ch, static_cast<int>(rng.Below(11)) - 1); break;
      case 5:
      case 6: ppz.SetPitch(ch, rng.Below(4 * Ppz8::kUnityPitch)); break;
      case 7: {
        const int64_t start = rng.Below(12000);
        ppz.SetLoop(ch, start, start + rng.Below(3000) - 100);
        break;
      }
      default:
        ppz.SetInterpolation(rng.Chance(50) ? pcm::Interpolation::Nearest
                                            : pcm::Interpolation::Linear);
        break;
    }
    const size_t n = 1 + rng.Below(rng.Chance(10) ? 3000 : 400);
    mix.assign(2 * n, 0);
    ppz.Mix(mix.data(), n);
    hash.Add(mix);
    done += n;
  }
  EXPECT_EQ(hash.Value(), 0x3446391c1207f38bu) << std::hex << "0x" << hash.Value();
}

}  // namespace
}  // namespace hibiki::chips::pc98pcm
