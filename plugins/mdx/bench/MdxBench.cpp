// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a busy 16-track song (8 FM tracks of four-operator chords and
// runs, 8 PCM8 tracks of samples) at 62500 Hz.
#include <benchmark/benchmark.h>

#include <vector>

#include "mdx/MdxPlayer.h"

namespace {

// Builds a song and a sample bank in memory and times how fast the player renders the song's first
// second. The song's offsets are computed from the track bytes as they are laid out, so tracks can
// change length without the tables being edited by hand. The tracks of the upper half use sample
// numbers 0 to 7, which the bank must supply.
std::vector<uint8_t> SixteenTrackSong() {
  std::vector<uint8_t> out = {'b', 'e', 'n', 'c', 'h', 0x0D, 0x0A, 0x1A, 0};
  const size_t base = out.size();
  std::vector<std::vector<uint8_t>> tracks(16);
  for (int t = 0; t < 8; ++t) {
    auto& d = tracks[static_cast<size_t>(t)];
    if (t == 0) d.push_back(0xE8);
    d.insert(d.end(), {0xFF, 0xC8, 0xFD, static_cast<uint8_t>(t & 1), 0xFB, 0x0C, 0xF8, 0x07, 0xEC,
                       0x02, 0x00, 0x08, 0x02, 0x00, 0xF6, 0x40, 0x00});
    for (int n = 0; n < 8; ++n) d.insert(d.end(), {static_cast<uint8_t>(0x90 + t * 5 + n * 3), 11});
    // The jump back is a signed 16-bit value: FF ED is -19, the 16 bytes of the eight notes plus
    // the 3 of this command. It must change along with the number of notes.
    d.insert(d.end(), {0xF5, 0xFF, static_cast<uint8_t>(0x100 - 16 - 3), 0xF1, 0x00});
  }
  for (int t = 8; t < 16; ++t) {
    auto& d = tracks[static_cast<size_t>(t)];
    // Here the jump is FF FB, or -5: one two-byte note plus the three-byte command.
    d.insert(d.end(), {0xED, 0x04, 0xF6, 0x80, 0x00, static_cast<uint8_t>(0x80 + (t - 8)), 23, 0xF5,
                       0xFF, 0xFB, 0xF1, 0x00});
  }
  // Offsets count from the body, which starts after the title bytes. The voice offset word and 16
  // track words take 34 bytes, so track 0 starts at 34 and track 1, after its 39 bytes, at 73.
  const size_t table = 2 + 32;
  std::vector<uint8_t> body;
  std::vector<uint16_t> offs;
  for (const auto& d : tracks) {
    offs.push_back(static_cast<uint16_t>(table + body.size()));
    body.insert(body.end(), d.begin(), d.end());
  }
  const uint16_t voices = static_cast<uint16_t>(table + body.size());
  out.push_back(static_cast<uint8_t>(voices >> 8));
  out.push_back(static_cast<uint8_t>(voices));
  for (auto o : offs) {
    out.push_back(static_cast<uint8_t>(o >> 8));
    out.push_back(static_cast<uint8_t>(o));
  }
  (void)base;
  out.insert(out.end(), body.begin(), body.end());
  // The first byte of each record is its voice number; 0 and 1 match the t & 1 byte in the FM
  // tracks.
  for (uint8_t v = 0; v < 2; ++v) {
    const uint8_t rec[27] = {v,    static_cast<uint8_t>(v ? 0x3C : 0x3A),
                             0x0F, 0x71,
                             0x32, 0x04,
                             0x01, 0x22,
                             0x1A, 0x28,
                             0x00, 0x1F,
                             0x1C, 0x1F,
                             0x1A, 0x05,
                             0x06, 0x04,
                             0x07, 0x02,
                             0x03, 0x02,
                             0x03, 0x25,
                             0x36, 0x27,
                             0x38};
    out.insert(out.end(), rec, rec + 27);
  }
  return out;
}

std::vector<uint8_t> Bank() {
  // The table has 96 entries of 8 bytes, a big-endian offset and then a length; the 88 unused ones
  // stay zero.
  std::vector<uint8_t> pdx(96 * 8, 0);
  for (int n = 0; n < 8; ++n) {
    // Read before the sample is appended, so the size is its start: 768 for the first, 6768 for
    // the second.
    const uint32_t off = static_cast<uint32_t>(pdx.size());
    const uint32_t len = 6000;
    for (int i = 0; i < 4; ++i) {
      pdx[static_cast<size_t>(n * 8 + i)] = static_cast<uint8_t>(off >> (24 - 8 * i));
      pdx[static_cast<size_t>(n * 8 + 4 + i)] = static_cast<uint8_t>(len >> (24 - 8 * i));
    }
    // A fixed formula gives every run the same data, and n makes the samples differ.
    for (uint32_t i = 0; i < len; ++i) pdx.push_back(static_cast<uint8_t>((i * 37 + n) ^ (i >> 3)));
  }
  return pdx;
}

void BM_Render16Tracks(benchmark::State& state) {
  hibiki::mdx::MdxPlayer player;
  player.LoadMdx(SixteenTrackSong());
  player.LoadPdx(Bank());
  player.Reset();
  std::vector<int16_t> buffer(62500 * 2);
  for (auto _ : state) {
    // Always the song's first second, where all sixteen tracks play: on and
    // on, the song thins out, and the figure would depend on the iterations run.
    state.PauseTiming();
    player.Reset();
    state.ResumeTiming();
    player.Render(buffer.data(), 62500);
    benchmark::DoNotOptimize(buffer.data());
  }
  // One iteration renders one second of sound, so iterations per second is the speed relative to
  // real time: 20 ms each would show 50.
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Render16Tracks)->Unit(benchmark::kMillisecond);

}  // namespace
