// SPDX-License-Identifier: GPL-3.0-or-later
// The PMD library's own file loading (PMDWin.so's music_load): input = a 2-byte
// big-endian song length, the song, then the bytes written as each sample file a
// song may name (FUZZ.PPC, FUZZ.PPS, FUZZ.P86, FUZZ.PZI) in the sample folder.
// The song is loaded from its file with its samples, its memo lines and file
// names read back, and a little of it rendered.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "abi/PmdWinEntryPoints.h"
#include "support/FuzzFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string folder = hibiki::fuzz::Folder();
  pmdwininit(folder.c_str());
  const char* folders[] = {folder.c_str(), nullptr};
  setpcmdir(folders);
  setpcmrate(44100);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hibiki::fuzz::WriteFile;
  if (size < 2) return 0;
  size_t songSize = static_cast<size_t>(data[0]) << 8 | data[1];
  data += 2;
  size -= 2;
  if (songSize > size) songSize = size;
  for (const char* name : {"FUZZ.PPC", "FUZZ.PPS", "FUZZ.P86", "FUZZ.PZI"})
    WriteFile(name, data + songSize, size - songSize);
  const std::string song = WriteFile("song.m", data, songSize);
  static char text[1024 * 4];
  for (int index = 0; index < 4; ++index) {
    fgetmemo(text, song.c_str(), index);
    fgetmemo3(text, song.c_str(), index);
  }
  if (music_load(song.c_str()) != 0) return 0;
  getmusicfilename(text);
  getpcmfilename(text);
  getppsfilename(text);
  getp86filename(text);
  getppzfilename(text, 0);
  music_start();
  static std::vector<int16_t> pcm(2 * 512);
  for (int block = 0; block < 2; ++block) getpcmdata(pcm.data(), 512);
  music_stop();
  return 0;
}
