// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of Qt's translation file format (.ts) the program's texts use: one
// message per source text, with its translation and whether it is finished.

#include <optional>
#include <string>
#include <vector>

namespace hibiki::texttable {

struct TTsMessage {
  std::string context;
  std::string source;       // UTF-8, entities resolved
  std::string translation;  // "" when none
  std::string type;         // "" finished; "unfinished", "vanished", "obsolete"
  std::string comment;
  std::vector<std::string> locations;  // "file:line" as lupdate wrote them
};

struct TTsFile {
  std::string language;  // the TS element's language attribute
  std::vector<TTsMessage> messages;
};

// Reads a .ts file's text; an error text instead when it is not one.
std::optional<TTsFile> ParseTs(const std::string& text, std::string& error);
// The .ts text of file: one context per distinct context, in the order given.
std::string WriteTs(const TTsFile& file);

// A message's translation counts when it is finished and not empty.
bool Finished(const TTsMessage& m);

}  // namespace hibiki::texttable
