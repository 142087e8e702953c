// SPDX-License-Identifier: GPL-3.0-or-later
// spc_gme_render FILE OUT.raw [--seconds N] [--rate HZ]: renders an SPC dump
// with libgme alone and writes the raw 16-bit stereo samples, nothing more. It
// is the smallest program around the reference, the other side of the
// whole-process speed comparison with `hibiki-cli render`.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gme/gme.h>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: spc_gme_render FILE OUT.raw [--seconds N] [--rate HZ]\n");
    return 2;
  }
  int seconds = 60;
  int rate = 32000;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--rate") == 0) rate = std::atoi(argv[i + 1]);
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> image{std::istreambuf_iterator<char>(in), {}};
  Music_Emu* emu = nullptr;
  if (const char* error =
          gme_open_data(image.data(), static_cast<long>(image.size()), &emu, rate)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error);
    return 1;
  }
  gme_ignore_silence(emu, 1);
  gme_set_autoload_playback_limit(emu, 0);
  gme_start_track(emu, 0);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  std::vector<short> block(static_cast<size_t>(rate) / 10 * 2);
  for (int done = 0; done < seconds * 10; ++done) {
    gme_play(emu, static_cast<int>(block.size()), block.data());
    std::fwrite(block.data(), sizeof(short), block.size(), out);
  }
  std::fclose(out);
  gme_delete(emu);
  return 0;
}
