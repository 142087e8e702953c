// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names the online service sends, and the request paths made of them.
//
// A name from the service never chooses where a file goes unless it passes
// these tests: a plain name is one file or folder name (no "/" or "\" as a
// single-byte character, not "." or "..", no control characters, whole code
// page 932 characters); a folder key is "\" (the root) or plain names each
// followed by "\".

#include <string>

namespace hibiki {

bool IsPlainServiceName(const std::string& cp932);
bool IsServiceFolderKey(const std::string& cp932);
// A song path below "#:\": a folder part of plain names, then a plain file name.
bool IsServiceSongPath(const std::string& cp932);

// A request path from code-page-932 text: "\" becomes "/", the text becomes
// UTF-8 and every byte but letters, digits, "-._~/" is percent-encoded (a blank
// is "%20", "#" "%23"), so that any static web server finds the file by its
// UTF-8 name.
std::string EscapeServicePath(const std::string& cp932);
// The same for text that already is UTF-8 or ASCII (the configuration's paths);
// "%" escapes already present are kept.
std::string EscapeConfigPath(const std::string& text);

}  // namespace hibiki
