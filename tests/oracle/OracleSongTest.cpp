// Real SPC dumps over their first seconds against the reference emulator.
#include <gtest/gtest.h>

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

TEST(SpcOracle, RealDumpsFollowTheReference) {
  const fs::path dir = fs::path(HIBIKI_TESTSONGS_DIR) / "spc";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no test songs";
  constexpr int kFrames = 32000 * 4;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".spc") continue;
    const auto image = ReadFile(entry.path());
    const auto ours = oracle::RenderOurs(image, kFrames);
    const auto ref = oracle::RenderReference(image, kFrames);
    const oracle::Comparison c = oracle::Compare(ours, ref, 0, 4);
    std::printf("%-20s SER %6.1f dB  lag %d  level %.0f\n", entry.path().filename().c_str(),
                c.serDb, c.lag, c.refRms);
    if (c.refRms < 1.0) continue;  // silent dump (tag test files)
    ++compared;
    // Whole notes agree; a note keyed on one 16 kHz poll apart shifts by two samples.
    EXPECT_GE(c.serDb, 20.0) << entry.path();
    EXPECT_EQ(c.lag, 0) << entry.path();
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace hibiki::spc
