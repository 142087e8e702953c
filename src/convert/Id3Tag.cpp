// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/Id3Tag.h"

#include <algorithm>
#include <cstring>

#include "util/Cp932Text.h"

namespace hibiki {
namespace {

// The ID text fills the first half of the block. ID3v1 readers look for "TAG" at 128 bytes before
// the end of the file, so the second half has to be exactly the last 128 bytes and the ID stays in
// front of it.
constexpr size_t kIdBytes = 128;
// Three pieces take at most 3 * 30 = 90 bytes, so with this padding even an empty title fills all
// three. Less padding could leave Album short.
constexpr size_t kTitlePadding = 90;
// At 28 bytes one more character makes 29 or 30, which still fits a field of 30. At 29 a
// double-byte character would make 31, so growth ends there.
constexpr size_t kPieceGrowsUpTo = 28;

// Copies without a terminator and writes nothing after a short text, so the block must be filled
// beforehand. The position and width are not checked against the block: each caller passes a range
// that lies inside its 256 bytes.
void Put(std::array<uint8_t, kTagBlockBytes>& block, size_t at, size_t width,
         const std::string& text) {
  // The length comes from size(), not from a search for a NUL: the ID text starts with two NULs,
  // and a C string copy would stop before its first letter.
  std::memcpy(block.data() + at, text.data(), std::min(width, text.size()));
}

}  // namespace

// The widths add up without gaps: 128 of ID, 3 of "TAG" to 131, three fields of 30 to 221, 4 of
// year to 225, 30 of comment to 255 and one genre byte make 256. Changing one width moves every
// later offset and breaks the ID3v1 layout.
std::array<uint8_t, kTagBlockBytes> TagBlock(const TID3& tag) {
  std::array<uint8_t, kTagBlockBytes> block;
  // The array starts uninitialised, so this must come before the first Put; it also supplies the
  // blanks behind texts shorter than their field.
  block.fill(' ');
  Put(block, 0, kIdBytes, tag.ID);
  Put(block, 128, 3, "TAG");
  Put(block, 131, kTagFieldBytes, tag.Title);
  Put(block, 161, kTagFieldBytes, tag.Artist);
  Put(block, 191, kTagFieldBytes, tag.Album);
  Put(block, 221, kTagYearBytes, tag.Year);
  Put(block, 225, kTagFieldBytes, tag.Comment);
  // The genre is stored as a number, not as text. Without this line the filler blank, 32, would
  // read as genre 32, "Classical".
  block[255] = tag.Genre;
  return block;
}

// "Song" becomes Title "Song" with 25 blanks, and Artist and Album with 29 blanks each. The result
// depends on the title alone, and TextTags relies on that: it splits the title again and compares
// the pieces with the stored fields to see whether they were edited. A change to the splitting
// would make entries split the old way look edited.
TID3 TagFromTitle(const std::string& title) {
  // The padding goes behind the whole title, so a long title runs on into Artist and Album; what
  // lies beyond the third piece is dropped.
  const std::string padded = title + std::string(kTitlePadding, ' ');
  size_t at = 0;
  // The position is captured by reference, so each call continues where the one before stopped.
  auto piece = [&] {
    std::string out;
    while (out.size() <= kPieceGrowsUpTo && at < padded.size()) {
      // Fifteen double-byte characters give 30 bytes: after fourteen the piece holds 28 and may
      // still grow. One single-byte character followed by fourteen double-byte ones stops at 29,
      // and the next character opens the following piece.
      const size_t n = IsSingleByteChar(padded[at]) ? 1 : 2;
      out.append(padded, at, n);
      at += n;
    }
    return out;
  };
  TID3 tag;
  // The order of the three calls decides which part of the title each field gets, so they cannot
  // be swapped.
  tag.Title = piece();
  tag.Artist = piece();
  tag.Album = piece();
  return tag;
}

// With version "3.100" the text is 2 + 23 + 1 + 16 + 5 + 1 = 48 bytes long. TagBlock leaves the
// other 80 of the 128 ID bytes blank.
std::string TagIdText(const std::string& encoderVersion) {
  // The count constructor is needed for the NULs: a string made from a literal of NULs would end
  // at the first one and be empty.
  std::string id(2, '\0');
  id += "MDXDecodeID:Hibiki 2.60";
  // Appended as a char, because a string literal holding a NUL would add nothing.
  id += '\0';
  id += "MP3EncodeID:LAME";
  id += encoderVersion;
  id += '\0';
  return id;
}

// The fixed part is 23 bytes, so version texts of up to 7 bytes fit the 30-byte comment field;
// "3.100" gives 28. A longer one is cut in TagBlock, while TextTags passes it on whole.
std::string TagComment(const std::string& encoderVersion) {
  return "dec:Hibiki2.60 enc:LAME" + encoderVersion;
}

// The index is the genre number stored in the tag block, so the order is part of the file format:
// inserting or moving a name would rename the genre of existing files. The array is static, so the
// reference stays valid after the call. The size must match the number of names, since missing
// ones would be null pointers, which TextTags would turn into strings.
const std::array<const char*, 148>& GenreNames() {
  static const std::array<const char*, 148> names{"Blues",
                                                  "ClassicRock",
                                                  "Country",
                                                  "Dance",
                                                  "Disco",
                                                  "Funk",
                                                  "Grunge",
                                                  "Hip-Hop",
                                                  "Jazz",
                                                  "Metal",
                                                  "NewAge",
                                                  "Oldies",
                                                  "Other",
                                                  "Pop",
                                                  "R&B",
                                                  "Rap",
                                                  "Reggae",
                                                  "Rock",
                                                  "Techno",
                                                  "Industrial",
                                                  "Alternative",
                                                  "Ska",
                                                  "DeathMetal",
                                                  "Pranks",
                                                  "Soundtrack",
                                                  "Euro-Techno",
                                                  "Ambient",
                                                  "Trip-Hop",
                                                  "Vocal",
                                                  "Jazz+Funk",
                                                  "Fusion",
                                                  "Trance",
                                                  "Classical",
                                                  "Instrumental",
                                                  "Acid",
                                                  "House",
                                                  "Game",
                                                  "SoundClip",
                                                  "Gospel",
                                                  "Noise",
                                                  "AlternRock",
                                                  "Bass",
                                                  "Soul",
                                                  "Punk",
                                                  "Space",
                                                  "Meditative",
                                                  "InstrumentalPop",
                                                  "InstrumentalRock",
                                                  "Ethnic",
                                                  "Gothic",
                                                  "Darkwave",
                                                  "Techno-Industrial",
                                                  "Electronic",
                                                  "Pop-Folk",
                                                  "Eurodance",
                                                  "Dream",
                                                  "SouthernRock",
                                                  "Comedy",
                                                  "Cult",
                                                  "Gangsta",
                                                  "Top40",
                                                  "ChristianRap",
                                                  "Pop/Funk",
                                                  "Jungle",
                                                  "NativeAmerican",
                                                  "Cabaret",
                                                  "NewWave",
                                                  "Psychadelic",
                                                  "Rave",
                                                  "Showtunes",
                                                  "Trailer",
                                                  "Lo-Fi",
                                                  "Tribal",
                                                  "AcidPunk",
                                                  "AcidJazz",
                                                  "Polka",
                                                  "Retro",
                                                  "Musical",
                                                  "Rock&Roll",
                                                  "HardRock",
                                                  "Folk",
                                                  "Folk-Rock",
                                                  "NationalFolk",
                                                  "Swing",
                                                  "FastFusion",
                                                  "Bebob",
                                                  "Latin",
                                                  "Revival",
                                                  "Celtic",
                                                  "Bluegrass",
                                                  "Avantgarde",
                                                  "GothicRock",
                                                  "ProgressiveRock",
                                                  "PsychedelicRock",
                                                  "SymphonicRock",
                                                  "SlowRock",
                                                  "BigBand",
                                                  "Chorus",
                                                  "EasyListening",
                                                  "Acoustic",
                                                  "Humour",
                                                  "Speech",
                                                  "Chanson",
                                                  "Opera",
                                                  "ChamberMusic",
                                                  "Sonata",
                                                  "Symphony",
                                                  "BootyBass",
                                                  "Primus",
                                                  "PornGroove",
                                                  "Satire",
                                                  "SlowJam",
                                                  "Club",
                                                  "Tango",
                                                  "Samba",
                                                  "Folklore",
                                                  "Ballad",
                                                  "PowerBallad",
                                                  "RhythmicSoul",
                                                  "Freestyle",
                                                  "Duet",
                                                  "PunkRock",
                                                  "DrumSolo",
                                                  "Acapella",
                                                  "Euro-House",
                                                  "DanceHall",
                                                  "Goa",
                                                  "Drum&Bass",
                                                  "Club-House",
                                                  "Hardcore",
                                                  "Terror",
                                                  "Indie",
                                                  "BritPop",
                                                  "Negerpunk",
                                                  "PolskPunk",
                                                  "Beat",
                                                  "ChristianGangstaRap",
                                                  "HeavyMetal",
                                                  "BlackMetal",
                                                  "Crossover",
                                                  "ContemporaryChristian",
                                                  "ChristianRock",
                                                  "Merengue",
                                                  "Salsa",
                                                  "TrashMetal",
                                                  "Anime",
                                                  "JPop",
                                                  "Synthpop"};
  return names;
}

}  // namespace hibiki
