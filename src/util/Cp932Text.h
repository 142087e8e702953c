// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code-page-932 (Shift-JIS) text: X68000 characters, title normalising and the
// conversions to and from UTF-8.
//
// Texts from song files and the program's data files are code-page-932 bytes held
// in std::string; Cp932ToUtf8/Utf8ToCp932 convert them where they meet the screen,
// the clipboard or a file name.

#include <cstdint>
#include <string>

namespace hibiki {

// True for a byte that is a character of its own; false for the lead byte of a
// two-byte character (including the X68000 lead bytes 0x80 and 0xF0..0xF3).
constexpr bool IsSingleByteChar(uint8_t c) {
  if (c < 0x80) return true;
  if (c >= 0xA0 && c <= 0xDF) return true;
  return c == 0xEB || c == 0xEC || c == 0xEF || (c >= 0xF4 && c <= 0xF9) || c >= 0xFD;
}
inline bool IsSingleByteChar(char c) { return IsSingleByteChar(static_cast<uint8_t>(c)); }
// The code-page-932 text cut to at most maxBytes without splitting a two-byte
// character.
std::string CutCp932(const std::string& text, size_t maxBytes);

// X68000 two-byte codes (lead 0x80, 0xF0..0xF3) replaced by their Windows characters.
std::string ConvertX68Chars(const std::string& text);
// Terminal escape sequences (ESC up to a letter, "@" or "*") removed.
std::string StripEscapeSequences(const std::string& text);
// Runs of CR, LF, TAB, blanks and full-width blanks folded to one blank; no leading blank.
std::string NormalizeSpaces(const std::string& text);
// Full-width digits and Latin letters replaced by their ASCII forms.
std::string FullWidthToHalf(const std::string& text);
// The display form of a song title:
// FullWidthToHalf(NormalizeSpaces(ConvertX68Chars(StripEscapeSequences(title)))).
std::string NormalizeTitle(const std::string& title);

// Whether the bytes are well-formed UTF-8 (no stray continuation byte, no
// overlong two-byte form, nothing above U+10FFFF).
bool IsValidUtf8(const std::string& text);
// Code page 932 to UTF-8; bytes that are no CP932 character become U+FFFD.
std::string Cp932ToUtf8(const std::string& text);
// A name as it stands on disk, for the screen (UTF-8): UTF-8 as it is; a name
// that is no UTF-8 but whole code page 932 (old Japanese sets unpacked as they
// were) decoded from it; anything else as it is (the screen shows U+FFFD).
std::string ShownFileName(const std::string& name);
// A driver's report for the screen (UTF-8): it holds code page 932 texts (titles,
// comments) beside file names that are UTF-8 here, so each line that is no UTF-8
// is decoded from code page 932.
std::string ReportTextToUtf8(const std::string& text);
// UTF-8 to code page 932; characters CP932 lacks, and invalid UTF-8, become "?".
std::string Utf8ToCp932(const std::string& text);

// Lower-cases the ASCII letters of a code-page-932 text, leaving two-byte
// characters (whose trail bytes may look like letters) as they are.
std::string LowerCaseCp932(const std::string& text);

// CRC-16 (Modbus) of the bytes with its two bytes exchanged: "123456789" -> 0x374B.
uint16_t Crc16(const std::string& text);

}  // namespace hibiki
