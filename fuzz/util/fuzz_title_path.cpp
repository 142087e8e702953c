// SPDX-License-Identifier: GPL-3.0-or-later
// The road of an MDX title from the file to the screen: any bytes as a file, its
// first line (bounded), each step of the normalisation and the whole of it, the
// conversion from code page 932 and back, the cut to a byte count and the CRC.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/FuzzFolder.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/TerminalText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki;
  const std::string file = fuzz::WriteFile("title.mdx", data, size);
  const std::string line = ReadFirstLine(file);
  if (line.size() > kFirstLineMaxBytes || line.find_first_of("\r\n") != std::string::npos)
    std::abort();
  const std::string raw(reinterpret_cast<const char*>(data), size);
  for (const std::string* text : {&line, &raw}) {
    const std::string stripped = StripEscapeSequences(*text);
    const std::string x68 = ConvertX68Chars(stripped);
    const std::string spaced = NormalizeSpaces(x68);
    const std::string half = FullWidthToHalf(spaced);
    if (NormalizeTitle(*text) != half) std::abort();
    const std::string utf8 = Cp932ToUtf8(half);
    (void)Utf8ToCp932(utf8);
    (void)TerminalSafe(utf8);
    (void)LowerCaseCp932(*text);
    (void)Crc16(*text);
    for (size_t n : {size_t{0}, size_t{1}, size_t{31}, size_t{255}})
      if (CutCp932(*text, n).size() > n) std::abort();
  }
  return 0;
}
