// SPDX-License-Identifier: GPL-3.0-or-later
// fmpasm LISTING OUTPUT      assembles an FMP song listing
// fmpasm --drum-pvi OUTPUT   writes the PVI bank of our drum kit
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "FmpAssembler.h"
#include "PviBuilder.h"

namespace {

// Command-line front end that builds the whole output in memory, from a listing or from the drum
// kit, and then writes it in one go. The output file is opened, and emptied, only once the bytes
// exist, so a listing that fails to assemble leaves an old output as it was. Wrong usage exits
// with 2; read, assembly and write failures exit with 1.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fmpasm LISTING OUTPUT | fmpasm --drum-pvi OUTPUT\n";
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (std::string(argv[1]) == "--drum-pvi") {
    bytes = hibiki::fmpasm::BuildDrumPvi();
  } else {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::cerr << "fmpasm: cannot read " << argv[1] << "\n";
      return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string listing((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::string error;
    if (!hibiki::fmpasm::Assemble(listing, &bytes, &error)) {
      std::cerr << argv[1] << ": " << error << "\n";
      return 1;
    }
  }
  if (!WriteFile(argv[2], bytes)) {
    std::cerr << "fmpasm: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
