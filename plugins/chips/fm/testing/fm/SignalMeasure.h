// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements on rendered chip output: frequency, level and amplitude of a component.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace hibiki::chips::testing {

// Frequency in Hz from rising zero crossings, fitted by least squares over all crossings.
inline double MeasureFrequency(const std::vector<double>& x, double rate) {
  std::vector<double> t;
  for (size_t i = 1; i < x.size(); ++i)
    if (x[i - 1] < 0 && x[i] >= 0)
      t.push_back(static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
  if (t.size() < 2) return 0;
  const double n = static_cast<double>(t.size());
  double sk = 0, st = 0, skk = 0, skt = 0;
  for (size_t k = 0; k < t.size(); ++k) {
    const double kd = static_cast<double>(k);
    sk += kd;
    st += t[k];
    skk += kd * kd;
    skt += kd * t[k];
  }
  const double period = (n * skt - sk * st) / (n * skk - sk * sk);
  return rate / period;
}

inline double Cents(double measured, double expected) {
  return 1200.0 * std::log2(measured / expected);
}

// Amplitude of the component at `hz` (single-bin DFT with a Hann window).
inline double Amplitude(const std::vector<double>& x, double hz, double rate) {
  std::complex<double> acc = 0;
  double wsum = 0;
  const double n = static_cast<double>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    acc += x[i] * w * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    wsum += w;
  }
  return 2 * std::abs(acc) / wsum;
}

inline double Peak(const std::vector<double>& x, size_t from, size_t to) {
  double p = 0;
  for (size_t i = from; i < to && i < x.size(); ++i) p = std::max(p, std::abs(x[i]));
  return p;
}

inline double Rms(const std::vector<double>& x, size_t from = 0) {
  double s = 0;
  for (size_t i = from; i < x.size(); ++i) s += x[i] * x[i];
  return std::sqrt(s / static_cast<double>(x.size() - from));
}

inline double Db(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace hibiki::chips::testing
