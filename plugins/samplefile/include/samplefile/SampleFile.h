// SPDX-License-Identifier: GPL-3.0-or-later
// Looking up a sample file whose name comes from a song file.
//
// Song files name their sample banks as their own machine wrote them: a bare
// name ("DRA00.PDX"), a name in a sub-folder ("PDX\DRA00.PDX"), sometimes with
// a drive ("A:\PDX\DRA00.PDX"). Such a name is outside input: it is only ever
// looked up inside folders the caller trusts (the song's own folder and the
// configured sample folders), never as a path of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hibiki::samplefile {

// The folder parts and the file name of a song-given name, ready to be joined
// below a trusted folder. '\' and '/' separate folders (Shift-JIS double-byte
// characters are kept whole, their second byte may be 0x5C); a drive ("A:"),
// leading separators, empty and "." parts are dropped. A name with a ".." part
// keeps only its file name, so it can never climb out of the folder. Empty when
// nothing usable is left (or the name holds a zero byte or is over 255 bytes).
std::vector<std::string> NameParts(std::string_view name);

// The file the name gives inside folder, each part matched exactly or else
// ignoring ASCII letter case; "" when there is none (or it is not a regular
// file). An empty folder is the current folder.
std::string FindInFolder(const std::string& folder, std::string_view name);

// FindInFolder in each folder in turn; the first file found, or "".
std::string FindInFolders(const std::vector<std::string>& folders, std::string_view name);

}  // namespace hibiki::samplefile
