// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tags of a converted song: the MP3 tag block of a new list entry, made
// from its title, and the text tag every format carries, made from the entry.

#include <string>

#include "convert/AudioFormat.h"
#include "convert/Id3Tag.h"

namespace hibiki {

// Title, Artist and Album from the title's three pieces; the comment names the
// decoder and the encoder's version; year and genre as given; ID empty.
TID3 NewEntryTag(const std::string& titleCp932, const std::string& year, int genre,
                 const std::string& encoderVersion);

// The text tag (UTF-8) of an entry with its title (code page 932) and tag. While
// Title, Artist and Album are still the title's pieces, the tag's title is the
// whole title and artist and album stay empty; edited fields are taken as they
// are. Trailing blanks are dropped; track 0 is none.
TAudioTags TextTags(const std::string& titleCp932, const TID3& tag, int track);

}  // namespace hibiki
