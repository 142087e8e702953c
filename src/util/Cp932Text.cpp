// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Cp932Text.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace hibiki {
namespace {

// Code-page-932 bytes are walked by character here: a lead byte takes the following byte with it,
// so a trail byte is not mistaken for a letter, a blank or a separator. Two iconv converters, one
// per direction and thread, do the conversions; each caller passes a handler that decides what
// replaces a bad sequence and how far to skip. A title runs through four filters in a fixed order,
// and the X68000 table those filters need is itself built through the UTF-8 converter. The display
// helpers test for valid UTF-8 first and decode only what fails the test.
bool IsLead(uint8_t c) { return !IsSingleByteChar(c); }
uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// ---- code-page conversion --------------------------------------------------------

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    // iconv_open reports failure as -1 rather than null, so an unopened descriptor must not reach
    // iconv_close.
    if (Valid()) iconv_close(cd_);
  }
  // The object owns its descriptor; a copy would close it a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts text; at each byte that cannot be converted, onError(in, left) appends
  // its replacement to out and returns how many input bytes it stands for.
  template <class OnError>
  std::string Convert(const std::string& text, OnError onError) {
    std::string out;
    // Without a converter the text passes through unchanged and onError is never called.
    if (!Valid()) return text;
    // The converter is reused from call to call, so it is put back into its initial state first.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    std::array<char, 1024> buf;
    // Output is gathered in pieces of up to 1024 bytes. iconv advances in and inLeft itself, so
    // after E2BIG the loop goes on where it stopped, with an empty buffer. The handler must skip
    // at least 1 and at most inLeft bytes, or the loop would stall or inLeft would wrap.
    while (inLeft > 0) {
      char* o = buf.data();
      size_t oLeft = buf.size();
      size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
      // Append before looking at r: what was converted ahead of an error is already in buf and
      // must precede the replacement.
      out.append(buf.data(), buf.size() - oLeft);
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: an invalid or incomplete sequence at in.
      size_t skip = onError(out, reinterpret_cast<const uint8_t*>(in), inLeft);
      in += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    // A call without input lets iconv write any closing sequence the target encoding needs.
    char* o = buf.data();
    size_t oLeft = buf.size();
    iconv(cd_, nullptr, nullptr, &o, &oLeft);
    out.append(buf.data(), buf.size() - oLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

// One converter per thread, since an iconv descriptor carries conversion state and cannot be used
// by two threads at once.
Converter& ToUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& ToCp932() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence starting with lead, 1 for a stray byte.
size_t Utf8SequenceLength(const uint8_t* p, size_t left) {
  size_t n = 1;
  if (p[0] >= 0xF0 && p[0] <= 0xF4)
    n = 4;
  else if (p[0] >= 0xE0)
    n = 3;
  else if (p[0] >= 0xC2 && p[0] <= 0xDF)
    n = 2;
  // A sequence cut off by the end of the text counts as one byte, which keeps the skip within the
  // input.
  if (n > left) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 1;
  return n;
}

// ---- X68000 characters -----------------------------------------------------------

constexpr const char* kX68Rows[16] = {
    "  SHSXEXETEQAKBLBSHTLFUTFFCRSOSI", "DED1D2D3D4NKSNFBCNEMSBEC→←↑↓",
    "  ！”＃＄％＆’（）＊＋，－．／",   "０１２３４５６７８９：；＜＝＞？",
    "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ", "ＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿",
    "‘ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏ",  "ｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～￥",
    "＼～｜△■＿をぁぃぅぇぉゃゅょっ",   "  あいうえおかきくけこさしすせそ",
    "  。「」、・ヲァィゥェォャュョッ", "ーアイウエオカキクケコサシスセソ",
    "タチツテトナニヌネノハヒフヘホマ", "ミムメモヤユヨラリルレロワン゛゜",
    "たちつてとなにぬねのはひふへほま", "みむめもやゆよらりるれろわんfeff",
};

// The 512 bytes of the joined rows in code page 932 (built on first use).
const std::string& X68Table() {
  // The trail byte t selects the two bytes at t * 2: row t / 16, with 32 bytes to a row. For t =
  // 0x41 that is offset 130, the second pair of row 4, "Ａ". An entry is therefore either one
  // full-width character or two ASCII characters.
  static const std::string table = [] {
    std::string t;
    for (const char* row : kX68Rows) {
      std::string r = Utf8ToCp932(row);
      r.resize(32, ' ');  // every row is 32 bytes; guards the table's size
      t += r;
    }
    return t;
  }();
  return table;
}

bool IsX68Lead(uint8_t c) { return c == 0x80 || (c >= 0xF0 && c <= 0xF3); }

}  // namespace

// ---- text ------------------------------------------------------------------------

std::string ConvertX68Chars(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::string& table = X68Table();
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c) || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const uint8_t t = Byte(text, i + 1);
    if (IsX68Lead(c)) {
      out.append(table, static_cast<size_t>(t) * 2, 2);
    } else {
      out += text[i];
      out += text[i + 1];
    }
    ++i;
  }
  return out;
}

std::string StripEscapeSequences(const std::string& text) {
  // Nothing to remove when there is no ESC or the first one is the last byte; find gives npos in
  // the first case, which also passes this test.
  if (text.size() < 2 || text.find('\x1b') >= text.size() - 1) return text;
  std::string out;
  out.reserve(text.size());
  bool inEscape = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c)) {
      if (!inEscape) {
        if (c == 0x1B)
          inEscape = true;
        else
          out += text[i];
      } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@' || c == '*') {
        inEscape = false;
      }
      continue;
    }
    if (i + 1 < text.size()) {
      out += text[i];
      out += text[i + 1];
    }
    ++i;
  }
  return out;
}

std::string NormalizeSpaces(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool separated = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c)) {
      if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
        if (!separated) out += ' ';
        separated = true;
      } else if (c == '|') {
        out += '|';
        // A bar counts as a separator, so blanks after it vanish while one before it stays: "a |
        // b" becomes "a |b".
        separated = true;
      } else {
        out += text[i];
        separated = false;
      }
      continue;
    }
    if (i + 1 >= text.size()) break;  // a lead byte at the very end is dropped
    // 0x81 0x40 is the full-width blank; it folds together with the ASCII ones.
    if (c == 0x81 && Byte(text, i + 1) == 0x40) {
      if (!separated) out += ' ';
      separated = true;
    } else {
      out += text[i];
      out += text[i + 1];
      separated = false;
    }
    ++i;
  }
  // Folding leaves at most one blank in front, so erasing one is enough. A trailing blank is kept.
  if (!out.empty() && out[0] == ' ') out.erase(0, 1);
  return out;
}

std::string FullWidthToHalf(const std::string& text) {
  // A first pass looks for a candidate pair, so that texts without one are returned without being
  // rebuilt.
  bool any = false;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c)) continue;
    if (c == 0x82 && Byte(text, i + 1) < 0x9F) {
      any = true;
      break;
    }
    ++i;
  }
  if (!any) return text;
  // Lead 0x82 with trail below 0x9F: digits 0x4F..0x58, capitals 0x60..0x79,
  // small letters 0x81..0x9A. (The full-width space is 0x81 0x40 and stays.)
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = Byte(text, i);
    if (IsSingleByteChar(c)) {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;
    const uint8_t t = Byte(text, i + 1);
    // Zero means no ASCII form. Trail bytes in the gaps, such as 0x5A, keep it and the pair is
    // copied unchanged; 0x82 0x60 gives 'A'.
    char half = 0;
    if (c == 0x82) {
      if (t >= 0x4F && t <= 0x58)
        half = static_cast<char>('0' + (t - 0x4F));
      else if (t >= 0x60 && t <= 0x79)
        half = static_cast<char>('A' + (t - 0x60));
      else if (t >= 0x81 && t <= 0x9A)
        half = static_cast<char>('a' + (t - 0x81));
    }
    if (half) {
      out += half;
    } else {
      out += text[i];
      out += text[i + 1];
    }
    ++i;
  }
  return out;
}

std::string NormalizeTitle(const std::string& title) {
  // The order matters: the X68000 table yields blanks and full-width letters, which the two later
  // steps then fold and narrow. 0xF0 0x41 becomes "Ａ" and finally "A".
  return FullWidthToHalf(NormalizeSpaces(ConvertX68Chars(StripEscapeSequences(title))));
}

std::string Cp932ToUtf8(const std::string& text) {
  // Skipping a single byte gives the byte after a bad one its own chance to convert.
  return ToUtf8().Convert(text, [](std::string& out, const uint8_t*, size_t) {
    out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
    return size_t{1};
  });
}

std::string ShownFileName(const std::string& name) {
  // UTF-8 is tested first because its bytes can often be read as code page 932 too, which would
  // garble the name.
  if (IsValidUtf8(name)) return name;
  bool whole = true;
  // The handler only records the failure; a partly decoded name is thrown away below.
  std::string decoded = ToUtf8().Convert(name, [&whole](std::string&, const uint8_t*, size_t) {
    whole = false;
    return size_t{1};
  });
  return whole ? decoded : name;
}

std::string ReportTextToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The line keeps its newline, so the joined output has the same breaks. Splitting at the byte
    // is sound because 0x0A is never part of a multi-byte character in either encoding.
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    out += IsValidUtf8(line) ? line : Cp932ToUtf8(line);
    start = end;
  }
  return out;
}

std::string Utf8ToCp932(const std::string& text) {
  return ToCp932().Convert(text, [](std::string& out, const uint8_t* p, size_t left) {
    out += '?';
    // Skipping the whole sequence gives one "?" per character, not one per byte.
    return Utf8SequenceLength(p, left);
  });
}

std::string LowerCaseCp932(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t c = Byte(out, i);
    if (IsLead(c)) {
      // The trail byte is stepped over: "ア" is 0x83 0x41, and its second byte equals 'A'.
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

uint16_t Crc16(const std::string& text) {
  uint16_t crc = 0xFFFF;
  for (char ch : text) {
    crc ^= static_cast<uint8_t>(ch);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  // The plain Modbus value for "123456789" is 0x4B37; exchanging its bytes gives 0x374B.
  return static_cast<uint16_t>((crc >> 8) | (crc << 8));
}

std::string CutCp932(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t i = 0;
  // Character borders can only be found by walking from the start. With maxBytes 3 and two-byte
  // characters, the second would end at 4, so 2 bytes remain.
  while (i < text.size()) {
    const size_t n = IsSingleByteChar(text[i]) ? 1 : 2;
    if (i + n > maxBytes) break;
    i += n;
  }
  return text.substr(0, i);
}

bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    if (c < 0x80)
      extra = 0;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      extra = 1;
    else if ((c & 0xF0) == 0xE0)
      extra = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      extra = 3;
    else
      return false;
    for (size_t k = 1; k <= extra; ++k)
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace hibiki
