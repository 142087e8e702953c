// SPDX-License-Identifier: GPL-3.0-or-later
// mml2mdx SOURCE.mml OUTPUT.mdx — compiles MML into an MDX song.
#include <fstream>
#include <iostream>
#include <iterator>

#include "MmlCompiler.h"

// Reads an MML file whole, compiles it and writes the MDX song. The output is opened only after a
// good compile, so an error in the source leaves an existing output file as it was. Wrong usage
// exits with 2, other failures with 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mml2mdx SOURCE.mml OUTPUT.mdx\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "mml2mdx: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto result = hibiki::mml::CompileMml(source);
  if (!result.ok) {
    std::cerr << argv[1] << ": " << result.error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(result.mdx.data()),
            static_cast<std::streamsize>(result.mdx.size()));
  if (!out) {
    std::cerr << "mml2mdx: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
