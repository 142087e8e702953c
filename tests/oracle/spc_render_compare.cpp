// SPDX-License-Identifier: GPL-3.0-or-later
// spc_render_compare SONG.spc RENDER.wav [--seconds N]: compares what a user
// renders (for example `hibiki-cli render SONG.spc -o RENDER.wav --rate 32000`)
// with libgme's rendering of the same dump at 32000 Hz. The render starts
// where the song stops being silent, so the two are first aligned to the best
// whole sample; then every quarter second of the first N seconds (default 8)
// is compared and the overall and the worst quarter are printed. It also says
// whether the render holds our emulator's own samples unchanged.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "OracleCompare.h"

namespace {

using hibiki::spc::oracle::kReferenceGain;

constexpr int kRate = 32000;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The samples of a 16-bit stereo PCM WAV file at 32000 Hz; empty otherwise.
std::vector<int16_t> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return {};
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = U32(b, at + 4);
    const size_t body = at + 8;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
      const unsigned channels = b[body + 2] | b[body + 3] << 8;
      const unsigned bits = b[body + 14] | b[body + 15] << 8;
      format = channels == 2 && bits == 16 && U32(b, body + 4) == kRate;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0 && format) {
      const size_t bytes = std::min<size_t>(size, b.size() - body) & ~size_t{3};
      std::vector<int16_t> samples(bytes / 2);
      std::memcpy(samples.data(), b.data() + body, bytes);
      return samples;
    }
    at = body + size + (size & 1);
  }
  return {};
}

size_t FirstSound(const std::vector<int16_t>& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0) return i / 2;
  return s.size() / 2;
}

double SerDb(const std::vector<int16_t>& ours, const std::vector<int16_t>& ref, long lag,
             size_t from, size_t to) {
  double signal = 0, error = 0;
  for (size_t i = from; i < to; ++i) {
    const long j = static_cast<long>(i) - lag;
    for (int c = 0; c < 2; ++c) {
      const double r = ref[2 * i + static_cast<size_t>(c)];
      const double o =
          j >= 0 && static_cast<size_t>(j) < ours.size() / 2
              ? kReferenceGain * ours[2 * static_cast<size_t>(j) + static_cast<size_t>(c)]
              : 0.0;
      signal += r * r;
      error += (r - o) * (r - o);
    }
  }
  if (signal < 1.0 * static_cast<double>(to - from))
    return std::numeric_limits<double>::quiet_NaN();
  return 10 * std::log10((signal + 1e-9) / (error + 1e-9));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: spc_render_compare SONG.spc RENDER.wav [--seconds N]\n");
    return 2;
  }
  int seconds = 8;
  for (int i = 3; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
  const std::vector<int16_t> ours = ReadWav(argv[2]);
  if (ours.empty()) {
    std::fprintf(stderr, "%s: not a 16-bit stereo WAV file at %d Hz\n", argv[2], kRate);
    return 1;
  }
  const int frames = kRate * (seconds + 2);
  const std::vector<int16_t> ref = hibiki::spc::oracle::RenderReference(image, frames);
  // Our frame j stands for the reference's frame j + lag.
  const long start = static_cast<long>(FirstSound(ref)) - static_cast<long>(FirstSound(ours));
  const size_t from = FirstSound(ref);
  const size_t to = std::min<size_t>(from + static_cast<size_t>(kRate) * seconds, ref.size() / 2);
  long bestLag = start;
  double best = -std::numeric_limits<double>::infinity();
  for (long lag = start - 64; lag <= start + 64; ++lag) {
    const double db = SerDb(ours, ref, lag, from, to);
    if (db > best) best = db, bestLag = lag;
  }
  double worst = std::numeric_limits<double>::infinity();
  size_t worstAt = 0;
  constexpr size_t kQuarter = kRate / 4;
  for (size_t at = from; at + kQuarter <= to; at += kQuarter) {
    const double db = SerDb(ours, ref, bestLag, at, at + kQuarter);
    if (!std::isnan(db) && db < worst) worst = db, worstAt = at;
  }
  std::printf(
      "%s: %d s from the first sound, lag %ld, SER %.1f dB, worst quarter %.1f dB at %.2f s\n",
      argv[1], seconds, bestLag - start, best, worst, static_cast<double>(worstAt - from) / kRate);
  // The emulator's samples, aligned on the first sound as the render is.
  const std::vector<int16_t> emulator = hibiki::spc::oracle::RenderOurs(image, frames);
  const long offset = static_cast<long>(FirstSound(emulator)) - static_cast<long>(FirstSound(ours));
  if (offset < 0) {
    std::printf("  sounds before the emulator does\n");
    return 0;
  }
  const size_t skip = 2 * static_cast<size_t>(offset);
  const size_t n = std::min(ours.size(), emulator.size() - skip);
  const auto diff = std::mismatch(ours.begin(), ours.begin() + static_cast<long>(n),
                                  emulator.begin() + static_cast<long>(skip));
  if (diff.first == ours.begin() + static_cast<long>(n))
    std::printf("  the emulator's own samples, unchanged (%zu frames)\n", n / 2);
  else
    std::printf("  differs from the emulator's own samples from frame %ld on\n",
                static_cast<long>(diff.first - ours.begin()) / 2);
  return 0;
}
