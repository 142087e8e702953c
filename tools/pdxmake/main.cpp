// SPDX-License-Identifier: GPL-3.0-or-later
// pdxmake OUTPUT.pdx — writes a PDX bank of our synthesised drum kit
// (ADPCM at 15.6 kHz, samples 0..7, see DrumSynth.h).
#include <fstream>
#include <iostream>

#include "PdxWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pdxmake OUTPUT.pdx\n";
    return 2;
  }
  const auto bytes = hibiki::pdx::BuildDrumPdx();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "pdxmake: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
