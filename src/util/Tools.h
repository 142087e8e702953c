#pragma once
// Text and path utilities (_m_Tools).
//
// Texts from song files and the program's data files are code-page-932 (Shift-JIS)
// bytes held in std::string; Cp932ToUtf8/Utf8ToCp932 convert them where they meet
// the screen, the clipboard or a file name. Virtual paths name a drive with their
// first three characters: "X:\" a drive letter, "#:\" the online catalog, a digit
// for the reserved drives; local files are native absolute POSIX paths.

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

// ---- Shift-JIS text -------------------------------------------------------------

// True for a byte that is a character of its own; false for the lead byte of a
// two-byte character (including the X68000 lead bytes 0x80 and 0xF0..0xF3).
constexpr bool IsSingleByteChar(uint8_t c) {
  if (c < 0x80) return true;
  if (c >= 0xA0 && c <= 0xDF) return true;
  return c == 0xEB || c == 0xEC || c == 0xEF || (c >= 0xF4 && c <= 0xF9) || c >= 0xFD;
}
inline bool IsSingleByteChar(char c) { return IsSingleByteChar(static_cast<uint8_t>(c)); }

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

// Code page 932 to UTF-8; bytes that are no CP932 character become U+FFFD.
std::string Cp932ToUtf8(const std::string& text);
// UTF-8 to code page 932; characters CP932 lacks, and invalid UTF-8, become "?".
std::string Utf8ToCp932(const std::string& text);

// The bytes of the file before its first line break; empty when it cannot be read.
std::string ReadFirstLine(const std::string& fileName);
// The PDX bank name stored in an MDX header; "" when there is none.
std::string MdxPdxName(const std::string& fileName);

// Lower-cases the ASCII letters of a code-page-932 text, leaving two-byte
// characters (whose trail bytes may look like letters) as they are.
std::string LowerCaseCp932(const std::string& text);

// ---- Virtual paths --------------------------------------------------------------

// Folder part with its trailing separator.
std::string ExtractVirtualFilePath(const std::string& path);
// File-name part.
std::string ExtractVirtualFileName(const std::string& path);
// Extension with its dot, or "".
std::string ExtractVirtualFileExt(const std::string& path);
// The path with its extension replaced by ext (which carries its own dot, or is "").
std::string ChangeVirtualFileExt(const std::string& path, const std::string& ext);

// "/a//b/c.mdx" -> "a\b\c.mdx".
std::string LinkToVirtualPath(const std::string& text);
// prefix + the path after its drive, with "/" separators and " ", "#" escaped.
std::string VirtualPathToLink(const std::string& prefix, const std::string& path);

// ---- System ---------------------------------------------------------------------

// 0 idle, 1 below normal, 3 above normal, 4 high, 5 real-time, others normal.
// A level the user may not take is skipped without a message.
void SetProcessPriority(int level);
// The nice value a priority level maps to.
int PriorityNiceValue(int level);

// CRC-16 (Modbus) of the bytes with its two bytes exchanged: "123456789" -> 0x374B.
uint16_t Crc16(const std::string& text);

// Size of the file in bytes; 0 when it does not exist or cannot be opened.
int64_t GetFileSize(const std::string& fileName);

struct TDriveInfo {
  bool Valid = false;
  std::string Root;          // mount point of the volume holding the path
  std::string VolumeName;    // the mounted device or source
  uint32_t SerialNumber = 0;  // file-system id
  uint32_t MaximumComponentLength = 0;
  uint32_t FileSystemFlags = 0;
};
// Volume information of the volume that holds path (a native absolute path).
// Virtual drives ("#:\", digits) have none: Valid is false.
TDriveInfo ReadDriveInfo(const std::string& path);

// Kind of the volume mounted at root, as a nine-character text: "unknown! ",
// "No Root! ", "Removable", "Fixed-HDD", "Network  ", "CD-ROM   ", "RAM-Disk ".
std::string DriveKindName(const std::string& root);

// The local drives: "/" and the mount points of the mounted real file systems.
std::vector<std::string> ListLocalDrives();

// The program's base folder, without a trailing separator: the folder recorded by
// SetDesktopPath at start-up, else the data folder.
std::string GetDesktopPath();
void SetDesktopPath(const std::string& folder);

// The install folder with a trailing separator.
std::string ExeFolder();

}  // namespace hibiki
