// SPDX-License-Identifier: GPL-3.0-or-later
#include "fm/FmTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hibiki::chips::fm {
namespace {

// Fills lookup tables that turn multiplication into adding logarithms, counted in 1/256 octave.
// The quarter-wave log sine is mirrored into a half wave, then extended to a full wave whose sign
// is an index offset of kSignedSpan. GetTables() runs this once, on its first call, and hands out
// the same tables afterwards.
Tables Build() {
  Tables t;
  for (int x = 0; x < 256; ++x) {
    const double s = std::sin((x + 0.5) * std::numbers::pi / 512.0);
    t.logSin[static_cast<size_t>(x)] = static_cast<uint16_t>(std::lround(-std::log2(s) * 256.0));
    t.exp[static_cast<size_t>(x)] =
        static_cast<uint16_t>(std::lround((std::exp2(x / 256.0) - 1.0) * 1024.0));
  }
  // (kMaxLog counts on the log-sine peak of 2137 at x = 0; min() only states that bound.)
  for (int i = 0; i < 512; ++i)
    t.halfWaveLog[static_cast<size_t>(i)] = std::min<uint16_t>(
        t.logSin[static_cast<size_t>(i & 256 ? 511 - i : i)], kMaxLog - 4 * kMaxAttenuation);
  // The low 8 bits pick the fraction and each further 256 halves the result: log 0 gives (1018 +
  // 1024) << 2 = 8168, log 256 gives 4084.
  for (int log = 0; log < kSilentLog; ++log)  // from kSilentLog on the table stays 0
    t.magnitude[static_cast<size_t>(log)] = static_cast<uint16_t>(
        ((t.exp[static_cast<size_t>((log & 255) ^ 255)] + 1024) << 2) >> (log >> 8));
  for (int i = 0; i < 1024; ++i)
    t.wave[static_cast<size_t>(i)] = static_cast<uint16_t>(
        t.halfWaveLog[static_cast<size_t>(i & 511)] + (i & 512 ? kSignedSpan : 0));
  for (int log = 0; log < kSignedSpan; ++log) {
    const auto m = static_cast<int16_t>(t.magnitude[static_cast<size_t>(log)]);
    t.signedOutput[static_cast<size_t>(log)] = m;
    t.signedOutput[static_cast<size_t>(kSignedSpan + log)] = static_cast<int16_t>(-m);
  }
  return t;
}

}  // namespace

const Tables& GetTables() {
  static const Tables tables = Build();
  return tables;
}

}  // namespace hibiki::chips::fm
