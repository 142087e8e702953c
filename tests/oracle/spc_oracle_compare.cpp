// spc_oracle_compare FILE... [--seconds N]: renders each SPC dump with our
// audio unit and with libgme at 32000 Hz and prints the signal-to-error ratio
// overall and per second (for comparisons too long for the unit tests).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OracleCompare.h"

int main(int argc, char** argv) {
  int seconds = 30;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::max(1, std::atoi(argv[++i]));
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: spc_oracle_compare FILE... [--seconds N]\n");
    return 2;
  }
  using namespace hibiki::spc::oracle;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
    const int frames = 32000 * seconds;
    const auto ours = RenderOurs(image, frames);
    const auto ref = RenderReference(image, frames);
    const Comparison all = Compare(ours, ref, 0, 4);
    std::printf("%s: %d s, SER %.1f dB, lag %d, level %.0f\n", file.c_str(), seconds, all.serDb,
                all.lag, all.refRms);
    int below40 = 0;
    for (int s = 0; s < seconds; ++s) {
      const std::vector<int16_t> o(ours.begin() + s * 64000, ours.begin() + (s + 1) * 64000);
      const std::vector<int16_t> r(ref.begin() + s * 64000, ref.begin() + (s + 1) * 64000);
      const Comparison c = Compare(o, r, 0, 0);
      if (c.refRms > 1.0 && c.serDb < 40.0) {
        ++below40;
        std::printf("  second %d: %.1f dB\n", s, c.serDb);
      }
    }
    std::printf("  seconds below 40 dB: %d of %d\n", below40, seconds);
  }
  return 0;
}
