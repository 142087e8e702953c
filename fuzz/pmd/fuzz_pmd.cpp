// SPDX-License-Identifier: GPL-3.0-or-later
// Input: a 2-byte big-endian song length, the song bytes, then the bytes of one
// sample bank (tried as PPC, P86 and PPZ bank). Loads them, measures the length
// over at most 20 seconds of song (the commands run there without sound) and
// renders some 30 ms, masking, seeking, changing tempo and fading on the way:
// little work per input, so that the fuzzer explores.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pmd/PmdDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t songSize = (static_cast<size_t>(data[0]) << 8) | data[1];
  data += 2;
  size -= 2;
  if (songSize > size) songSize = size;
  static hibiki::pmd::Driver driver;
  std::string error;
  const std::span<const uint8_t> song(data, songSize);
  for (int index = -2; index < 8; ++index) (void)hibiki::pmd::SongMemo(song, index);
  if (!driver.Load(std::vector<uint8_t>(song.begin(), song.end()), &error)) return 0;
  if (size > songSize) {
    const std::span<const uint8_t> bank(data + songSize, size - songSize);
    (void)driver.LoadPpc(bank, &error);
    (void)driver.LoadP86(bank, &error);
    (void)driver.LoadPpz(0, bank, &error);
  }
  int32_t length = 0, loop = 0;
  driver.MeasureLength(&length, &loop, 20);
  driver.Start();
  static std::vector<int16_t> buffer(128 * 2);
  for (int block = 0; block < 12 && driver.Playing(); ++block) {
    driver.Render(buffer.data(), 128);
    if (block == 2) driver.SetMask(0, true);
    if (block == 4) driver.SeekMs(driver.PositionMs() + 500);
    if (block == 6) driver.SetTempoValue(200);
    if (block == 8) driver.Fadeout(300);
  }
  for (int part = 0; part < hibiki::pmd::kPartCount; ++part) (void)driver.View(part);
  driver.SetMask(0, false);
  return 0;
}
