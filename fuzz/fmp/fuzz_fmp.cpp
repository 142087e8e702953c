// SPDX-License-Identifier: GPL-3.0-or-later
// Input: a 2-byte big-endian song length, the song bytes, then the bytes of one
// sample bank (tried as the PVI of the ADPCM part and as the PPZ8 bank). Reads
// the header and comments, loads, measures a bounded length and renders some
// 30 ms, masking, seeking, changing the tempo and fading on the way: little work
// per input, so that the fuzzer explores.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fmp/FmpDriver.h"
#include "fmp/FmpSong.h"

namespace {
// Some seconds of song; a longer one is measured as "no length".
constexpr int32_t kTickLimit = 2000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t songSize = (static_cast<size_t>(data[0]) << 8) | data[1];
  data += 2;
  size -= 2;
  if (songSize > size) songSize = size;
  const std::span<const uint8_t> song(data, songSize);
  hibiki::fmp::SongHeader header;
  std::string error;
  if (!hibiki::fmp::ParseHeader(song, &header, &error)) return 0;
  (void)hibiki::fmp::ReadComments(song, header);
  (void)hibiki::fmp::RawComment(song, header, 8192);
  static hibiki::fmp::Driver driver;
  if (!driver.Load(std::vector<uint8_t>(song.begin(), song.end()), &error)) return 0;
  if (size > songSize) {
    const std::span<const uint8_t> bank(data + songSize, size - songSize);
    (void)driver.LoadPvi(bank, &error);
    (void)driver.LoadPpzBank(bank, &error);
  }
  int32_t length = 0, loop = 0;
  driver.MeasureLength(&length, &loop, kTickLimit);
  driver.Start();
  static std::vector<int16_t> buffer(128 * 2);
  for (int block = 0; block < 12 && driver.Playing(); ++block) {
    driver.Render(buffer.data(), 128);
    if (block == 2) driver.SetMask(hibiki::fmp::kFm1, true);
    if (block == 3) driver.SetPpzMask(3, true);
    if (block == 4) driver.SeekMs(driver.PositionMs() + 500);
    if (block == 6) driver.SetTimerB(250);
    if (block == 8) driver.Fadeout(300);
  }
  for (int part = 0; part < hibiki::fmp::kPartCount; ++part) (void)driver.View(part);
  for (int channel = 0; channel < 8; ++channel) (void)driver.PpzView(channel);
  driver.SetMask(hibiki::fmp::kFm1, false);
  driver.SetPpzMask(3, false);
  return 0;
}
