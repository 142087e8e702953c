// SPDX-License-Identifier: GPL-3.0-or-later
// The file list's text commands: opening a typed or pasted name, copying a
// file's name, title or link, and handing files to the conversion window.

#include <algorithm>
#include <cctype>
#include <optional>

#include "drivers/gFileInfo.h"
#include "files/CurrentFiles.h"
#include "files/FilePaths.h"
#include "files/MainFileCtl.h"

#include "files/ArchiveCache.h"
#include "files/TextRules.h"
#include "util/Cp932Text.h"
#include "util/UiHost.h"
#include "util/VirtualPath.h"

namespace hibiki {
namespace {

// "%20" and "%23", the two escapes links are written with.
std::string DecodeLinkEscapes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape is replaced whole or left alone: "a%20b" gives "a b", while "%41", or a "%2" cut
    // off by the end of the text, is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '2' &&
        (text[i + 2] == '0' || text[i + 2] == '3')) {
      out += text[i + 2] == '0' ? ' ' : '#';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Position of the last single-byte c of a code-page-932 text, or npos.
size_t LastSingleByte(const std::string& text, char c, bool cp932) {
  size_t found = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    // The second byte of a double-byte character can equal the byte searched for: 0x95 0x5C is one
    // character whose trail byte is '\\'. Stepping over it keeps such a byte from passing as a
    // separator, which a plain rfind would not do.
    if (text[i] == c)
      found = i;
    else if (cp932 && !IsSingleByteChar(text[i]))
      ++i;
  }
  return found;
}

// Steps 4 and 5 of a typed path: a folder gets its separator, a file name keeps
// at most three characters of extension.
std::string TidyTypedPath(std::string text, char sep) {
  // The separator also tells the encoding: the caller passes '\\' paths in code page 932 and '/'
  // paths in UTF-8, where the bytes of longer characters never equal an ASCII one.
  const bool cp932 = sep == '\\';
  const size_t dot = LastSingleByte(text, '.', cp932);
  const size_t slash = LastSingleByte(text, sep, cp932);
  // A dot before the last separator belongs to a folder name, so "/a.b/c" becomes "/a.b/c/". The
  // text must not be empty here, because back() is read.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    if (text.back() != sep) text += sep;
    return text;
  }
  // For "/m/song.mdx (old)" the dot is at 7, so the first 11 bytes stay: "/m/song.mdx". The trim
  // drops blanks that follow a shorter extension.
  return TrimBlanks(text.substr(0, std::min(text.size(), dot + 4)));
}

}  // namespace

void TMainFileCtl::OpenByName(const std::optional<std::string>& text) {
  std::string value = text ? *text : PathToUtf8(player_.PlayingPath());
  if (!host_.InputBox(kOpenByNameCaption, kOpenByNamePrompt, value)) return;
  OpenTypedName(value);
}

// Three forms are tried in order: a link holding ":///", a local path starting with '/', and a
// drive path holding ":\\". The link test comes first and searches the whole text, so a link
// pasted with words or markup around it is still found.
void TMainFileCtl::OpenTypedName(const std::string& text) {
  if (const size_t link = text.find(":///"); link != std::string::npos) {
    std::string rest = text.substr(link + 4);
    // A link copied as HTML by CopyFileText is closed by a quote, so what follows the quote is
    // dropped before the escapes are decoded.
    rest = rest.substr(0, rest.find('"'));
    rest = LinkToVirtualPath(DecodeLinkEscapes(rest));
    std::string path = "#:\\" + Utf8ToCp932(rest);
    // A link names a file below the online root and nothing outside it.
    if (HasParentStep(path)) return;
    const size_t slash = LastSingleByte(path, '\\', true);
    const size_t dot = LastSingleByte(path, '.', true);
    // A link has to name a file: without a dot after the last separator it is ignored. The "#:\\"
    // prefix means that slash is always found.
    if (dot == std::string::npos || dot < slash) return;
    std::string ext = path.substr(dot, 4);
    ext = ext.substr(0, ext.find_first_of(" \""));
    OpenPath(path.substr(0, dot) + ext, true);
    return;
  }
  const std::string trimmed = TrimBlanks(text);
  if (!trimmed.empty() && trimmed[0] == '/') {
    OpenPath(TidyTypedPath(trimmed, '/'), true);
    return;
  }
  const size_t drive = text.find(":\\");
  if (drive == std::string::npos) {
    Message(kNoDrivePartText);
    return;
  }
  // Words before the drive letter are dropped, so "see A:\\x.mdx" starts at 'A'. A text starting
  // with ":\\" gets '#' as its drive.
  std::string t = drive == 0 ? "#" + text : text.substr(drive - 1);
  const auto d = static_cast<unsigned char>(t[0]);
  if (!(std::isalnum(d) || d == '#')) t[0] = '#';
  // CopyFileText joins name and title with " / ", so cutting at the first '/' turns "A:\\x.mdx /
  // Title" back into the path alone.
  t = TrimBlanks(t.substr(0, t.find('/')));
  if (t.empty()) return;
  // The conversion comes before the tidying because TidyTypedPath scans '\\' paths as code page
  // 932.
  OpenPath(TidyTypedPath(Utf8ToCp932(t), '\\'), true);
}

void TMainFileCtl::CopyFileText(TCopySource source, bool withName, bool withTitle, bool asHtml,
                                bool asLink) {
  std::string path;
  if (source == TCopySource::Cursor) {
    if (files_.RowCount() == 0) return;
    const int32_t i = files_.CursorRow();
    switch (files_.GetKind(i)) {
      case fkDrive: Message(kOnDriveText); return;
      case fkFolder: Message(kOnFolderText); return;
      case fkFile: path = RowPath(i); break;
      default: Message(kUndefinedText); return;
    }
  } else {
    path = player_.PlayingPath();
  }
  if (path.empty()) {
    Message(kNoFileInfoText);
    return;
  }
  TgFileInfo info;
  info.SetFile(path);
  if (archives_ != nullptr)
    archives_->ReadTitles(info);
  else
    info.ReadTitlesCataloged();
  const std::string title = Cp932ToUtf8(info.DisplayTitle());
  std::string name = PathToUtf8(path);
  // The link takes the place of the name, so it serves both as the copied text and as the HREF
  // below. Paths outside the "#:\\" drive have no link and end here with a message.
  if (asLink) {
    if (path.compare(0, 3, "#:\\") != 0) {
      Message(kLinkOnlyText);
      return;
    }
    name = Cp932ToUtf8(VirtualPathToLink(kLinkPrefix, path));
  }
  std::string text;
  if (withName && withTitle)
    text = name + " / " + title;
  else if (withName)
    text = name;
  else if (withTitle)
    text = title;
  if (asHtml) text = "<A HREF=\"" + name + "\">" + text + "</A>";
  // The second argument carries the HTML form and stays empty for a plain copy.
  host_.SetClipboardText(text, asHtml ? text : std::string());
}

TConvertEntry TMainFileCtl::ConvertEntryFor(int32_t i) const {
  const TFilesItem row = files_.GetRow(i);
  const std::string title = row.Title.empty() ? "[" + row.Name + "]" : row.Title;
  return {RowPath(i), title};
}

std::optional<TConvertEntry> TMainFileCtl::DragEntry(int32_t row) {
  if (row < 0 || row >= files_.RowCount()) return std::nullopt;
  // The row is selected before the other tests, so pressing on a folder, or with the converter
  // closed, still moves the cursor although no entry comes back.
  files_.SelectRow(row);
  if (files_.GetKind(row) != fkFile || converter_ == nullptr || !converter_->IsOpen())
    return std::nullopt;
  return ConvertEntryFor(row);
}

void TMainFileCtl::SendToConverter(bool all, bool next) {
  if (converter_ == nullptr || !converter_->IsOpen()) {
    Message(kConverterClosedText);
    return;
  }
  auto handOver = [this](int32_t i) { converter_->Add(ConvertEntryFor(i)); };
  int32_t i = files_.CursorRow();
  if (!all) {
    if (files_.GetKind(i) == fkFile) handOver(i);
    // The cursor moves on even when the row was not a file and nothing was handed over.
    if (next) files_.SelectRow(i + 1);
    return;
  }
  // The run starts at the cursor and stops at the first row that is no file. With rows file, file,
  // folder and the cursor on row 0, rows 0 and 1 are handed over and the cursor ends on row 2.
  while (files_.GetKind(i) == fkFile) {
    handOver(i);
    // Leaving before the selection moves keeps the cursor on the last row when the list ends with
    // a file.
    if (i + 1 >= files_.RowCount()) break;
    files_.SelectRow(++i);
  }
}

}  // namespace hibiki
