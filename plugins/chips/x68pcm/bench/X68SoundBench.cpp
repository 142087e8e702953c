// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the X68000's whole sound set at 62500 Hz: eight keyed OPM channels
// with the LFO running plus eight PCM8 voices.
#include <benchmark/benchmark.h>

#include <vector>

#include "x68pcm/Pcm8.h"
#include "ym2151/Ym2151.h"

namespace {

using hibiki::chips::Pcm8;
using hibiki::chips::PcmFormat;
using hibiki::chips::Ym2151;

// Frames per benchmark iteration: 1024 / 62500 Hz is about 16.4 ms of sound. Stereo buffers hold
// twice as many values.
constexpr size_t kBlock = 1024;

// Writes a channel's whole patch and pitch before its key-on, so no note starts on half-set
// registers.
void KeyAllChannels(Ym2151& opm) {
  opm.Write(0x18, 0xC8);
  // Register 0x19 holds two depths picked by bit 7: this write sets amplitude depth 0x40, the next
  // sets phase depth 0x20.
  opm.Write(0x19, 0x40);
  opm.Write(0x19, 0xA0);
  opm.Write(0x1B, 2);
  for (uint8_t ch = 0; ch < 8; ++ch) {
    opm.Write(0x20 + ch, static_cast<uint8_t>(0xC0 | (ch % 8) << 3 | ch));  // every connection
    opm.Write(0x38 + ch, 0x21);
    for (uint8_t op = 0; op < 4; ++op) {
      // Operator registers lie eight apart per channel, so operator 3 of channel 7 is offset 31.
      const uint8_t r = static_cast<uint8_t>(8 * op + ch);
      opm.Write(0x40 + r, static_cast<uint8_t>(0x10 * op + 1 + op));
      // Total level attenuates, so 8 is louder than 30; operator 3 is a carrier in every
      // connection.
      opm.Write(0x60 + r, static_cast<uint8_t>(op == 3 ? 8 : 30));
      opm.Write(0x80 + r, 0x1F);
      opm.Write(0xA0 + r, 0x85);
      opm.Write(0xC0 + r, 0x00);  // no second decay: every note keeps sounding
      opm.Write(0xE0 + r, 0x27);
    }
    opm.Write(0x28 + ch, static_cast<uint8_t>(0x30 + 4 * ch));
    opm.Write(0x08, static_cast<uint8_t>(0x78 | ch));
  }
}

// Restarts only voices that have ended, so calling it before each block keeps all of them busy
// without cutting notes short.
void PlayAllVoices(Pcm8& pcm, const std::vector<uint8_t>& adpcm,
                   const std::vector<uint8_t>& pcm16) {
  for (int v = 0; v < Pcm8::kVoices; ++v) {
    if (pcm.IsPlaying(v)) continue;
    if (v % 2)
      pcm.Play(v, pcm16.data(), pcm16.size(), PcmFormat::Pcm16, 5 + v % 2, 8, 3);
    else
      pcm.Play(v, adpcm.data(), adpcm.size(), PcmFormat::Adpcm, v % 5, 8 + v, v % 3 + 1);
  }
}

void BM_X68Sound(benchmark::State& state) {
  Ym2151 opm;
  Pcm8 pcm;
  KeyAllChannels(opm);
  std::vector<uint8_t> adpcm(32768);
  std::vector<uint8_t> pcm16(65536);
  // Bytes depend on the index alone, so every run decodes the same data.
  for (size_t i = 0; i < adpcm.size(); ++i) adpcm[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  for (size_t i = 0; i < pcm16.size(); ++i) pcm16[i] = static_cast<uint8_t>(i * 40503u >> 7);
  std::vector<int16_t> fm(2 * kBlock);
  std::vector<int32_t> mix(2 * kBlock);
  uint8_t next = 0;
  for (auto _ : state) {
    const uint8_t ch = next++ & 7;  // a new note on one channel every block
    // Key off first, since a note's attack starts on a change from off to on.
    opm.Write(0x08, ch);
    // `next` is already incremented here: the first pass writes 0x25 to channel 0.
    opm.Write(0x28 + ch, static_cast<uint8_t>(0x20 + (next * 5) % 0x50));
    opm.Write(0x08, static_cast<uint8_t>(0x78 | ch));
    PlayAllVoices(pcm, adpcm, pcm16);
    opm.Generate(fm.data(), kBlock);
    // Widens to 32 bits and replaces the previous block's mix.
    for (size_t i = 0; i < 2 * kBlock; ++i) mix[i] = fm[i];
    pcm.Mix(mix.data(), kBlock);
    benchmark::DoNotOptimize(mix.data());
  }
  // kIsRate divides the seconds of sound by the time spent, so 50 means fifty times faster than
  // real time.
  const double seconds = static_cast<double>(state.iterations() * kBlock) / 62500.0;
  state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
  state.counters["opm_bytes"] = sizeof(Ym2151);
  state.counters["pcm8_bytes"] = sizeof(Pcm8);
}
BENCHMARK(BM_X68Sound);

// Same voices and data as BM_X68Sound without the FM chip, which shows the PCM share of the cost.
void BM_Pcm8Only(benchmark::State& state) {
  Pcm8 pcm;
  std::vector<uint8_t> adpcm(32768);
  std::vector<uint8_t> pcm16(65536);
  for (size_t i = 0; i < adpcm.size(); ++i) adpcm[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  for (size_t i = 0; i < pcm16.size(); ++i) pcm16[i] = static_cast<uint8_t>(i * 40503u >> 7);
  std::vector<int32_t> mix(2 * kBlock);
  for (auto _ : state) {
    PlayAllVoices(pcm, adpcm, pcm16);
    pcm.Mix(mix.data(), kBlock);
    benchmark::DoNotOptimize(mix.data());
  }
  const double seconds = static_cast<double>(state.iterations() * kBlock) / 62500.0;
  state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pcm8Only);

}  // namespace
