// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a fully busy PC-98 sound board at 55467 Hz: six FM channels (every
// algorithm, LFO on), three SSG channels with noise and envelope, all six
// rhythm drums, the ADPCM unit on repeat and eight PPZ8 channels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc98pcm/Ppz8.h"
#include "ym2608/Ym2608.h"

namespace {

using hibiki::chips::Ym2608;
using hibiki::chips::pc98pcm::Ppz8;

// Measures how much faster than real time the FM chip and the PPZ8 mixer render together. The
// sample data is synthesized in memory, so the run needs no files and is the same each time. Setup
// loads the drums and the bank, programs the registers and starts the looping voices; the timed
// loop then retriggers one FM channel and one drum per block, renders both sources and adds them
// with clipping.
constexpr size_t kBlock = 1024;

// Writes a 44-byte WAV header for 16-bit mono PCM at 44100 Hz, then the samples; 88200 is the byte
// rate, 44100 * 2.
std::vector<uint8_t> DrumWav(size_t samples) {
  std::vector<uint8_t> v(44 + 2 * samples, 0);
  auto put32 = [&](size_t at, uint32_t x) {
    std::memcpy(v.data() + at, &x, 4);
  };  // little-endian host
  auto put16 = [&](size_t at, uint16_t x) { std::memcpy(v.data() + at, &x, 2); };
  std::memcpy(v.data(), "RIFF", 4);
  put32(4, static_cast<uint32_t>(v.size() - 8));
  std::memcpy(v.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, 44100);
  put32(28, 88200);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(v.data() + 36, "data", 4);
  put32(40, static_cast<uint32_t>(2 * samples));
  // The multiply and shift scatter the index into repeatable, noise-like values.
  for (size_t i = 0; i < samples; ++i)
    put16(44 + 2 * i, static_cast<uint16_t>((i * 2654435761u) >> 20));
  return v;
}

// Builds a bank with one sample: only the first table entry, at 0x20, is filled in, and its start
// offset stays 0. The sample data follows the 0x920-byte header.
std::vector<uint8_t> PziBank() {
  std::vector<uint8_t> f(0x920, 0);
  std::memcpy(f.data(), "PZI1", 4);
  const uint32_t length = 20000, rate = 16000, none = 0xFFFFFFFF;
  std::memcpy(f.data() + 0x24, &length, 4);
  std::memcpy(f.data() + 0x28, &none, 4);
  std::memcpy(f.data() + 0x2C, &none, 4);
  std::memcpy(f.data() + 0x30, &rate, 2);
  // A square wave between 128 and 228 that flips every 20 samples, so 400 Hz at the 16000 Hz rate.
  for (uint32_t i = 0; i < length; ++i)
    f.push_back(static_cast<uint8_t>(128 + 100 * ((i / 20) & 1)));
  return f;
}

void SetUpChip(Ym2608& chip) {
  chip.Write(0x29, 0x80);
  chip.Write(0x22, 0x08 | 3);
  for (int ch = 0; ch < 6; ++ch) {
    // Channels 3 to 5 use the same registers as 0 to 2 in the second bank, so channel 4 gets base
    // 0x101.
    const uint16_t base = static_cast<uint16_t>((ch >= 3 ? 0x100 : 0) + ch % 3);
    chip.Write(0xB0 + base,
               static_cast<uint8_t>(ch << 3 | ch));  // algorithm = channel, some feedback
    chip.Write(0xB4 + base, 0xC0 | 0x21);
    for (int op = 0; op < 4; ++op) {
      const auto r = static_cast<uint16_t>(base + 4 * op);
      chip.Write(0x30 + r, static_cast<uint8_t>(0x10 * op + 1 + op));
      // The last operator is a carrier in every algorithm, so it gets less attenuation than the
      // others.
      chip.Write(0x40 + r, static_cast<uint8_t>(op == 3 ? 8 : 30));
      chip.Write(0x50 + r, 0x1F);
      chip.Write(0x60 + r, 0x85);
      // A sustain rate of 0 holds the note at its sustain level, which keeps the channel sounding
      // until its next key-off.
      chip.Write(0x70 + r, 0x00);
      chip.Write(0x80 + r, 0x27);
    }
    // The high byte goes first because the chip latches it until the low byte is written.
    chip.Write(0xA4 + base, static_cast<uint8_t>(4 << 3 | 2));
    chip.Write(0xA0 + base, static_cast<uint8_t>(0x40 + 16 * ch));
    // The key register numbers the channels 0 to 2 and 4 to 6, hence the + 1 from channel 3 on.
    chip.Write(0x28, static_cast<uint8_t>(0xF0 | (ch < 3 ? ch : ch + 1)));
  }
  // SSG: A tone, B tone + noise, C on the envelope.
  chip.Write(0x00, 0x1C);
  chip.Write(0x01, 0x01);
  chip.Write(0x02, 0xE0);
  chip.Write(0x04, 0x70);
  chip.Write(0x06, 0x0C);
  // Mixer bits are active low: 0x28 leaves all three tones on and noise on B alone.
  chip.Write(0x07, 0x38 ^ 0x10);
  chip.Write(0x08, 0x0F);
  chip.Write(0x09, 0x0C);
  chip.Write(0x0A, 0x10);
  chip.Write(0x0B, 0x40);
  chip.Write(0x0D, 0x0E);
  // Rhythm: every drum at full level.
  chip.Write(0x11, 0x3F);
  for (uint16_t r = 0x18; r <= 0x1D; ++r) chip.Write(r, 0xDF);
  // ADPCM: 64 KiB of data on repeat at about 16 kHz.
  std::vector<uint8_t> adpcm(65536);
  for (size_t i = 0; i < adpcm.size(); ++i) adpcm[i] = static_cast<uint8_t>(i * 37 + (i >> 7));
  chip.LoadAdpcmMemory(0, adpcm);
  chip.Write(0x101, 0xC0);
  chip.Write(0x102, 0);
  chip.Write(0x103, 0);
  // The stop address 0x07FF is inclusive and in 32-byte units: 0x800 * 32 = 65536 bytes, the whole
  // buffer.
  chip.Write(0x104, 0xFF);
  chip.Write(0x105, 0x07);
  chip.Write(0x109, 0xBA);
  chip.Write(0x10A, 0x49);
  chip.Write(0x10B, 0xC0);
  // Starts playback from memory with repeat, so it comes after the addresses, rate and level.
  chip.Write(0x100, 0xB0);
}

void BM_Pc98SoundBoard(benchmark::State& state) {
  Ym2608 chip;
  std::string error;
  for (int drum = 0; drum < Ym2608::kRhythmDrums; ++drum)
    if (!chip.SetRhythmSound(drum, DrumWav(20000), &error)) state.SkipWithError(error.c_str());
  SetUpChip(chip);
  Ppz8 ppz(chip.SampleRate());
  if (!ppz.LoadBank(0, PziBank(), &error)) state.SkipWithError(error.c_str());
  for (int ch = 0; ch < Ppz8::kChannels; ++ch) {
    ppz.Play(ch, 0, 0);
    // Looping over the whole sample keeps every channel busy however long the benchmark runs.
    ppz.SetLoop(ch, 0, 20000);
    ppz.SetPitch(ch, static_cast<uint32_t>(Ppz8::kUnityPitch * (0.75 + 0.1 * ch)));
    ppz.SetPan(ch, 1 + ch);
  }
  std::vector<int16_t> out(2 * kBlock);
  std::vector<int32_t> ppzMix(2 * kBlock);
  uint8_t next = 0;
  for (auto _ : state) {
    // A new FM note and a drum hit every block, as a song would play.
    const int ch = next % 6;
    const uint8_t key = static_cast<uint8_t>(ch < 3 ? ch : ch + 1);
    // Key-off first, since a key-on for a channel that is still keyed would not restart its
    // envelopes.
    chip.Write(0x28, key);
    chip.Write(static_cast<uint16_t>((ch >= 3 ? 0x1A0 : 0xA0) + ch % 3),
               static_cast<uint8_t>(next * 13));
    chip.Write(0x28, static_cast<uint8_t>(0xF0 | key));
    chip.Write(0x10, static_cast<uint8_t>(1u << (next % 6)));
    ++next;
    chip.Render(out.data(), kBlock);
    // Mix() adds to its buffer, so the last block has to be cleared.
    std::fill(ppzMix.begin(), ppzMix.end(), 0);
    ppz.Mix(ppzMix.data(), kBlock);
    for (size_t i = 0; i < 2 * kBlock; ++i)
      out[i] = static_cast<int16_t>(std::clamp(out[i] + ppzMix[i], -32768, 32767));
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of audio rendered, which kIsRate divides by the measured time: a block lasts about
  // 18.5 ms, so 1 ms per block would read about 18.5.
  const double seconds = static_cast<double>(state.iterations() * kBlock) / chip.SampleRate();
  state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pc98SoundBoard);

}  // namespace
