// SPDX-License-Identifier: GPL-3.0-or-later
// spc_oracle_compare FILE... [--seconds N] [--voices]: renders each SPC dump
// with our audio unit and with libgme at 32000 Hz and prints the
// signal-to-error ratio overall, the worst second and every second below
// 40 dB (for comparisons too long for the unit tests). With --voices each
// voice is also compared alone, with the first frame where it departs from
// the reference.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OracleCompare.h"

namespace {

using namespace hibiki::spc::oracle;

struct SecondReport {
  double worstDb = 1e9;
  int worstSecond = -1;
  std::vector<std::pair<int, double>> below40;
};

SecondReport PerSecond(const std::vector<int16_t>& ours, const std::vector<int16_t>& ref) {
  SecondReport report;
  const std::vector<Comparison> seconds = CompareSeconds(ours, ref);
  for (int s = 0; s < static_cast<int>(seconds.size()); ++s) {
    const Comparison& c = seconds[static_cast<size_t>(s)];
    if (c.refRms <= 1.0) continue;  // silence says nothing
    if (c.serDb < report.worstDb) {
      report.worstDb = c.serDb;
      report.worstSecond = s;
    }
    if (c.serDb < 40.0) report.below40.emplace_back(s, c.serDb);
  }
  return report;
}

// First frame where the two differ by more than a rounding step.
int FirstDeparture(const std::vector<int16_t>& ours, const std::vector<int16_t>& ref) {
  const size_t n = std::min(ours.size(), ref.size());
  for (size_t i = 0; i < n; ++i) {
    if (std::abs(ref[i] - kReferenceGain * ours[i]) > 64.0) return static_cast<int>(i / 2);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 30;
  bool voices = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--voices") == 0) {
      voices = true;
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: spc_oracle_compare FILE... [--seconds N] [--voices]\n");
    return 2;
  }
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
    const int frames = 32000 * seconds;
    const auto ours = RenderOurs(image, frames);
    const auto ref = RenderReference(image, frames);
    const Comparison all = Compare(ours, ref, 0, 4);
    if (all.refRms <= 1.0) {
      int peak = 0;
      for (int16_t v : ours) peak = std::max(peak, std::abs(int{v}));
      std::printf("%s: %d s, the reference is silent; our peak %d\n", file.c_str(), seconds, peak);
      continue;
    }
    const SecondReport report = PerSecond(ours, ref);
    std::printf("%s: %d s, SER %.1f dB, lag %d, level %.0f", file.c_str(), seconds, all.serDb,
                all.lag, all.refRms);
    if (report.worstSecond >= 0)
      std::printf(", worst second %d: %.1f dB", report.worstSecond, report.worstDb);
    std::printf("\n");
    for (const auto& [s, db] : report.below40) std::printf("  second %d: %.1f dB\n", s, db);
    std::printf("  seconds below 40 dB: %zu of %d\n", report.below40.size(), seconds);
    if (!voices) continue;
    for (int v = 0; v < 8; ++v) {
      const auto mask = static_cast<uint8_t>(~(1 << v));
      const auto o = RenderOurs(image, frames, mask);
      const auto r = RenderReference(image, frames, mask);
      const Comparison c = Compare(o, r, 0, 0);
      if (c.refRms <= 1.0 && FirstDeparture(o, r) < 0) continue;
      const SecondReport vr = PerSecond(o, r);
      std::printf(
          "  voice %d: SER %.1f dB, level %.0f, worst second %d: %.1f dB, first departure at frame "
          "%d\n",
          v, c.serDb, c.refRms, vr.worstSecond, vr.worstDb, FirstDeparture(o, r));
    }
  }
  return 0;
}
