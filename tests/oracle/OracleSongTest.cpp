// SPDX-License-Identifier: GPL-3.0-or-later
// Real SPC dumps over their first seconds against the reference emulator,
// quarter second by quarter second from the load on: a note keyed on one
// 16 kHz poll apart from the reference shifts by two samples and takes that
// quarter far below the bar, and so does a start that runs the first samples
// after the load differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "OracleCompare.h"

namespace hibiki::spc {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST(SpcOracle, RealDumpsFollowTheReferenceEveryQuarterSecond) {
  const fs::path dir = fs::path(HIBIKI_TESTSONGS_DIR) / "spc";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no test songs in " << dir;
  constexpr int kSeconds = 8;
  constexpr double kMinQuarterDb = 40.0;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".spc") continue;
    const auto image = ReadFile(entry.path());
    const auto ours = oracle::RenderOurs(image, 32000 * kSeconds);
    const auto ref = oracle::RenderReference(image, 32000 * kSeconds);
    const oracle::Comparison whole = oracle::Compare(ours, ref, 0, 4);
    std::printf("%-20s SER %6.1f dB  lag %d  level %.0f\n", entry.path().filename().c_str(),
                whole.serDb, whole.lag, whole.refRms);
    if (whole.refRms < 1.0) continue;  // a silent dump (tag test files)
    ++compared;
    EXPECT_EQ(whole.lag, 0) << entry.path();
    const auto quarters = oracle::CompareSpans(ours, ref, 32000 / 4);
    ASSERT_EQ(quarters.size(), size_t{4 * kSeconds});
    double worst = 1000;
    for (size_t q = 0; q < quarters.size(); ++q) {
      if (quarters[q].refRms < 1.0) continue;  // silence between tunes says nothing
      worst = std::min(worst, quarters[q].serDb);
      EXPECT_GE(quarters[q].serDb, kMinQuarterDb) << entry.path() << " at " << q * 0.25 << " s";
    }
    std::printf("%-20s worst quarter %6.1f dB\n", entry.path().filename().c_str(), worst);
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace hibiki::spc
