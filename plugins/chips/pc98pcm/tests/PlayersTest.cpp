// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BankBuilder.h"
#include "pc98pcm/P86Player.h"
#include "pc98pcm/PpsPlayer.h"

namespace hibiki::chips::pc98pcm {
namespace {

using namespace testing;

// Drives the P86 and PPS players through their public calls and judges them by their mixed output
// and playing state. The tests cover playback speed, keeping a bank after a failed load, the level
// table with volume, and the choice of voices.
constexpr uint32_t kOut = 55466;

TEST(P86PlayerTest, PlaysAtTheSetRate) {
  for (uint32_t rate :
       {P86Player::kBoardRatesHz[0], P86Player::kBoardRatesHz[4], P86Player::kBoardRatesHz[7]}) {
    P86Player p86(kOut);
    std::string error;
    ASSERT_TRUE(p86.LoadBank(P86(3000), &error)) << error;
    p86.SetRateHz(rate);
    ASSERT_TRUE(p86.Play(0));
    std::vector<int32_t> mix(2);
    size_t frames = 0;
    // Mixing one frame at a time counts the exact length; the limit ends the loop should the voice
    // never stop. At 16000 Hz, for example, 3000 samples would last about 10400 output frames.
    while (p86.Playing() && frames < 100000) {
      p86.Mix(mix.data(), 1);
      ++frames;
    }
    EXPECT_NEAR(static_cast<double>(frames), 3000.0 * kOut / rate, 2.0) << rate;
  }
}

TEST(P86PlayerTest, BadBankKeepsTheOldOne) {
  P86Player p86(kOut);
  std::string error;
  ASSERT_TRUE(p86.LoadBank(P86(100), &error));
  // The PZI file is refused, so sample 0 of the first bank must still play; sample 1 is an empty
  // slot.
  EXPECT_FALSE(p86.LoadBank(Pzi({10}, 8000), &error));
  EXPECT_EQ(error, "not a P86 bank");
  EXPECT_TRUE(p86.Play(0));
  EXPECT_FALSE(p86.Play(1));
}

TEST(PpsPlayerTest, LevelsFollowTheSsgTableAndVolume) {
  PpsPlayer pps(kOut);
  std::string error;
  ASSERT_TRUE(pps.LoadBank(Pps(2000, 0xFF), &error)) << error;  // level 15 throughout
  ASSERT_TRUE(pps.Play(0));
  std::vector<int32_t> mix(2 * 4, 0);
  pps.Mix(mix.data(), 4);
  EXPECT_NEAR(mix[0], 8192, 2);  // the high-pass has barely started
  EXPECT_EQ(mix[0], mix[1]);
  PpsPlayer quieter(kOut);
  ASSERT_TRUE(quieter.LoadBank(Pps(2000, 0xFF), &error));
  ASSERT_TRUE(quieter.Play(0, 13));  // two levels down: 6 dB
  // Mix adds to the buffer, so the first player's output must be cleared.
  std::fill(mix.begin(), mix.end(), 0);
  quieter.Mix(mix.data(), 4);
  // Level 13 is 4106 in the table, within 20 of an exact half.
  EXPECT_NEAR(mix[0], 8192 / 2, 20);
}

TEST(PpsPlayerTest, TwoVoicesAtOnceAndAThirdTakesTheOlder) {
  PpsPlayer pps(kOut);
  std::string error;
  ASSERT_TRUE(pps.LoadBank(Pps(4000, 0xFF), &error));
  ASSERT_TRUE(pps.Play(0));
  ASSERT_TRUE(pps.Play(0));
  std::vector<int32_t> mix(2, 0);
  pps.Mix(mix.data(), 1);
  EXPECT_NEAR(mix[0], 2 * 8192, 4);
  // Both voices are busy, yet the call succeeds by restarting one; an empty sample is still
  // refused.
  EXPECT_TRUE(pps.Play(0));
  EXPECT_FALSE(pps.Play(3));
  pps.Stop();
  EXPECT_FALSE(pps.Playing());
}

}  // namespace
}  // namespace hibiki::chips::pc98pcm
