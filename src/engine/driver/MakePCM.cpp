#include "engine/driver/MakePCM.h"

#include <algorithm>
#include <cstring>

#include "engine/driver/SndDrv.h"
#include "engine/driver/SndDrvState.h"

namespace hibiki {
namespace {

inline int16_t ClampSample(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

void ConvertNearest(const int16_t* src, int64_t n, float ratio, int16_t* dst, uint32_t frames) {
  const int64_t kMax = n + 1;  // last valid k: source frame k + 1 is the first guard frame
  const long double r = ratio;
  for (uint32_t i = 0; i < frames; ++i) {
    int64_t k = static_cast<int64_t>(static_cast<long double>(i) * r);
    if (k > kMax) k = kMax;
    dst[2 * i] = src[2 * (k + 1)];
    dst[2 * i + 1] = src[2 * (k + 1) + 1];
  }
}

void FillFloats(const std::vector<int16_t>& src, std::vector<float>& floats) {
  const size_t count = src.size();
  floats.resize(count + TPCMGenerator::kSpareFloats);
  float* f = floats.data();
  for (size_t j = 0; j < count; ++j) f[j] = src[j];
  const float last = src[count - 1];
  for (size_t j = count; j < count + TPCMGenerator::kSpareFloats; ++j) f[j] = last;
}

// Highest k whose reads stay inside the float buffer: the spare entries cover the
// positions that 32-bit accumulation carries past the end; beyond them (only on
// very long calls) the position is held at the end.
inline int64_t MaxInterpolationIndex(int64_t n) {
  return n + 2 + static_cast<int64_t>(TPCMGenerator::kSpareFloats) / 2 - 4;
}

void ConvertLinear(const float* F, int64_t n, float ratio, int16_t* dst, uint32_t frames) {
  const int64_t kMax = MaxInterpolationIndex(n);
  float p = 0.0f;
  for (uint32_t i = 0; i < frames; ++i) {
    int64_t k = static_cast<int64_t>(p);
    const float t = p - static_cast<float>(k);
    if (k > kMax) k = kMax;
    const double td = t;
    const double left = (1.0 - td) * F[2 * k + 2] + td * F[2 * k + 4];
    const double right = (1.0 - td) * F[2 * k + 3] + td * F[2 * k + 5];
    dst[2 * i] = ClampSample(static_cast<int32_t>(left));
    dst[2 * i + 1] = ClampSample(static_cast<int32_t>(right));
    p = p + ratio;
  }
}

void ConvertSpline(const float* F, int64_t n, float ratio, int16_t* dst, uint32_t frames) {
  const int64_t kMax = MaxInterpolationIndex(n);
  float p = 0.0f;
  for (uint32_t i = 0; i < frames; ++i) {
    int64_t k = static_cast<int64_t>(p);
    const float t = p - static_cast<float>(k);
    if (k > kMax) k = kMax;
    // Each term is formed in wide precision and rounded once to a 32-bit float,
    // as the weights and the running sum are 32-bit values.
    const double td = t;
    const float u = static_cast<float>(1.0 - td);
    const float t2 = static_cast<float>(td * td);
    const float t3 = static_cast<float>(td * td * td);
    const double ud = u;
    const float w0 = static_cast<float>(ud * ud * ud);
    const float w1 = static_cast<float>(3.0 * t3 - 6.0 * t2 + 4.0);
    const float w2 = static_cast<float>(-3.0 * (static_cast<double>(t3) - t2 - td) + 1.0);
    const float w3 = t3;
    const float* f = F + 2 * k;
    float a = static_cast<float>(static_cast<double>(f[0]) * w0);
    a = static_cast<float>(static_cast<double>(w1) * f[2] + a);
    a = static_cast<float>(static_cast<double>(w2) * f[4] + a);
    a = static_cast<float>(static_cast<double>(f[6]) * w3 + a);
    float b = static_cast<float>(static_cast<double>(f[1]) * w0);
    b = static_cast<float>(static_cast<double>(w1) * f[3] + b);
    b = static_cast<float>(static_cast<double>(w2) * f[5] + b);
    b = static_cast<float>(static_cast<double>(f[7]) * w3 + b);
    dst[2 * i] = ClampSample(static_cast<int32_t>(static_cast<double>(a) / 6.0));
    dst[2 * i + 1] = ClampSample(static_cast<int32_t>(static_cast<double>(b) / 6.0));
    p = p + ratio;
  }
}

}  // namespace

void TPCMGenerator::Reset() {
  source.clear();
  floats.clear();
  previousLeft = 0;
  previousRight = 0;
}

float ConversionRatio(int32_t nativeRate, int32_t outputRate) {
  return static_cast<float>(static_cast<long double>(nativeRate) /
                            static_cast<long double>(outputRate));
}

int64_t SourceFrames(uint32_t frameCount, float ratio) {
  return static_cast<int64_t>(static_cast<long double>(frameCount) *
                              static_cast<long double>(ratio));
}

void ConvertSource(int32_t mode, TPCMGenerator& generator, int64_t n, float ratio,
                   int16_t* destination, uint32_t frameCount) {
  switch (mode) {
    case static_cast<int32_t>(SrcMode::Nearest):
      ConvertNearest(generator.source.data(), n, ratio, destination, frameCount);
      break;
    case static_cast<int32_t>(SrcMode::Linear):
      FillFloats(generator.source, generator.floats);
      ConvertLinear(generator.floats.data(), n, ratio, destination, frameCount);
      break;
    case static_cast<int32_t>(SrcMode::Spline):
      FillFloats(generator.source, generator.floats);
      ConvertSpline(generator.floats.data(), n, ratio, destination, frameCount);
      break;
    default:
      break;
  }
}

void sdMakePCM(int16_t* destination, uint32_t frames, int32_t outputRate) {
  if (frames == 0) return;
  auto& state = detail::State();
  const DriverMode mode = state.mode;
  const int32_t nativeRate = NativeRate(mode);
  if (outputRate <= 0 || nativeRate == 0) {
    std::memset(destination, 0, static_cast<size_t>(frames) * 4);
    return;
  }
  const float ratio = ConversionRatio(nativeRate, outputRate);
  const int64_t n = SourceFrames(frames, ratio);
  TPCMGenerator& gen = state.generator;
  gen.source.resize(static_cast<size_t>(n + 3) * 2);
  int16_t* src = gen.source.data();
  detail::RenderNative(mode, src + 2, n, state.effectVolume);
  src[0] = gen.previousLeft;
  src[1] = gen.previousRight;
  gen.previousLeft = src[2 * n];
  gen.previousRight = src[2 * n + 1];
  for (int64_t g = n + 1; g <= n + 2; ++g) {
    src[2 * g] = src[2 * n];
    src[2 * g + 1] = src[2 * n + 1];
  }
  ConvertSource(state.engineSettings.srcMode, gen, n, ratio, destination, frames);
}

}  // namespace hibiki
