// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/AddedComments.h"

#include <FLAC/metadata.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <ogg/ogg.h>

#include "util/SystemLibrary.h"

namespace hibiki {
namespace {

// libFLAC and libogg are loaded by the first FLAC or Opus file given comments.
// clang-format off
#define HIBIKI_FLAC_ENTRIES(X) \
  X(FLAC__metadata_chain_delete) \
  X(FLAC__metadata_chain_new) \
  X(FLAC__metadata_chain_read) \
  X(FLAC__metadata_chain_sort_padding) \
  X(FLAC__metadata_chain_write) \
  X(FLAC__metadata_iterator_delete) \
  X(FLAC__metadata_iterator_get_block) \
  X(FLAC__metadata_iterator_get_block_type) \
  X(FLAC__metadata_iterator_init) \
  X(FLAC__metadata_iterator_insert_block_after) \
  X(FLAC__metadata_iterator_new) \
  X(FLAC__metadata_iterator_next) \
  X(FLAC__metadata_object_delete) \
  X(FLAC__metadata_object_new) \
  X(FLAC__metadata_object_vorbiscomment_append_comment) \
  X(FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair)
// Each list is expanded twice, once to declare the members of the library's struct and once to
// bind them, so a new function is added in this one place.
#define HIBIKI_OGG_ENTRIES(X) \
  X(ogg_page_checksum_set)
// clang-format on

struct TFlacLibrary {
  HIBIKI_FLAC_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};
struct TOggLibrary {
  HIBIKI_OGG_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

const TFlacLibrary* LoadFlac() {
  // A local static is set up once, on the first call, so a library that could not be loaded is not
  // tried again either.
  static const auto loaded =
      LoadSystemLibrary<TFlacLibrary>(HIBIKI_SONAME_FLAC, [](SystemLibrary& lib, TFlacLibrary& t) {
        // The list expands to one expression over all entries, which the final true completes.
        return HIBIKI_FLAC_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
      });
  return loaded.Get();
}

const TOggLibrary* LoadOgg() {
  static const auto loaded =
      LoadSystemLibrary<TOggLibrary>(HIBIKI_SONAME_OGG, [](SystemLibrary& lib, TOggLibrary& t) {
        return HIBIKI_OGG_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
      });
  return loaded.Get();
}

// The loaded libraries, for code that runs once the Load functions found them.
const TFlacLibrary& Flac() {
  const TFlacLibrary* flac = LoadFlac();
  if (flac == nullptr) std::abort();
  return *flac;
}
const TOggLibrary& Ogg() {
  const TOggLibrary* ogg = LoadOgg();
  if (ogg == nullptr) std::abort();
  return *ogg;
}

// The deleters go through the loaded table too, because the program does not link to libFLAC.
// Deleting a chain also frees the blocks in it.
struct ChainDeleter {
  void operator()(FLAC__Metadata_Chain* chain) const { Flac().FLAC__metadata_chain_delete(chain); }
};
struct IteratorDeleter {
  void operator()(FLAC__Metadata_Iterator* it) const { Flac().FLAC__metadata_iterator_delete(it); }
};
struct ObjectDeleter {
  void operator()(FLAC__StreamMetadata* block) const { Flac().FLAC__metadata_object_delete(block); }
};

// The chain's Vorbis comment block, inserted after the last block when there is none.
FLAC__StreamMetadata* CommentBlock(FLAC__Metadata_Iterator* it) {
  // The iterator must stand on the first block. When the search fails it is left on the last one,
  // which is why the insertion below lands at the end.
  do {
    if (Flac().FLAC__metadata_iterator_get_block_type(it) == FLAC__METADATA_TYPE_VORBIS_COMMENT)
      return Flac().FLAC__metadata_iterator_get_block(it);
  } while (Flac().FLAC__metadata_iterator_next(it));
  std::unique_ptr<FLAC__StreamMetadata, ObjectDeleter> block(
      Flac().FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT));
  // If the insertion fails, the block still belongs to the unique_ptr and is freed here.
  if (!block || !Flac().FLAC__metadata_iterator_insert_block_after(it, block.get())) return nullptr;
  return block.release();  // the chain owns it now
}

}  // namespace

// Edits the metadata in memory and touches the file only in the final write, so each earlier false
// leaves it unchanged. Fields are appended; comments already present stay, even under the same
// name.
bool AddFlacComments(const std::string& path, const std::vector<TTextField>& fields) {
  if (LoadFlac() == nullptr) return false;
  std::unique_ptr<FLAC__Metadata_Chain, ChainDeleter> chain(Flac().FLAC__metadata_chain_new());
  // Declared after the chain so that it is destroyed before the chain it walks.
  std::unique_ptr<FLAC__Metadata_Iterator, IteratorDeleter> it(
      Flac().FLAC__metadata_iterator_new());
  if (!chain || !it || !Flac().FLAC__metadata_chain_read(chain.get(), path.c_str())) return false;
  Flac().FLAC__metadata_iterator_init(it.get(), chain.get());
  FLAC__StreamMetadata* block = CommentBlock(it.get());
  if (block == nullptr) return false;
  for (const TTextField& field : fields) {
    FLAC__StreamMetadata_VorbisComment_Entry entry{};
    // Allocates the text "name=value", and fails for a name or value that the comment format does
    // not allow.
    if (!Flac().FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(
            &entry, field.Name.c_str(), field.Text.c_str()))
      return false;
    // On success the block takes the entry's text.
    if (!Flac().FLAC__metadata_object_vorbiscomment_append_comment(block, entry, false)) {
      // The block did not take the entry, so its text is still ours to free.
      std::free(entry.entry);
      return false;
    }
  }
  // Padding first, so the audio is moved only when the comments outgrow it.
  Flac().FLAC__metadata_chain_sort_padding(chain.get());
  // The first flag lets the comments use up the padding; the second says that the file's owner and
  // times need not be preserved.
  return Flac().FLAC__metadata_chain_write(chain.get(), true, false);
}

}  // namespace hibiki

namespace hibiki {
namespace {

// The fixed part of a page header. The segment table follows it, one byte per segment, with their
// number in byte 26.
constexpr size_t kPageHeaderBytes = 27;
constexpr uint8_t kContinuedPacket = 0x01;

// Only positions and sizes; the bytes themselves stay in the file buffer. The lacing values are
// the segment lengths, and one below 255 ends a packet.
struct TOggPage {
  size_t offset = 0;  // in the file
  size_t headerBytes = 0;
  size_t bodyBytes = 0;
  std::vector<uint8_t> lacing;
};

// Little-endian, so the bytes 01 02 00 00 give 513. The caller makes sure that four bytes are
// there. The last byte is widened first, since shifting it as an int could reach the sign bit.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Append32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Every page of the file, each checked to lie inside it; false for anything else.
bool ReadPages(const std::vector<uint8_t>& file, std::vector<TOggPage>& pages) {
  size_t at = 0;
  while (at < file.size()) {
    if (file.size() - at < kPageHeaderBytes || std::memcmp(file.data() + at, "OggS", 4) != 0 ||
        file[at + 4] != 0)
      return false;
    TOggPage page;
    page.offset = at;
    const size_t segments = file[at + 26];
    // The segment table must lie inside the file before it is read.
    if (file.size() - at < kPageHeaderBytes + segments) return false;
    page.lacing.assign(
        file.begin() + static_cast<std::ptrdiff_t>(at + kPageHeaderBytes),
        file.begin() + static_cast<std::ptrdiff_t>(at + kPageHeaderBytes + segments));
    page.headerBytes = kPageHeaderBytes + segments;
    for (uint8_t l : page.lacing) page.bodyBytes += l;
    // Written as a subtraction from what is left, which cannot go below zero after the check
    // above. The sum of the lacing is at most 255 * 255 = 65025.
    if (file.size() - at - page.headerBytes < page.bodyBytes) return false;
    at += page.headerBytes + page.bodyBytes;
    pages.push_back(std::move(page));
  }
  return !pages.empty();
}

// A page of one stream with its CRC computed by libogg.
std::vector<uint8_t> MakePage(std::vector<uint8_t> header, std::vector<uint8_t> body) {
  ogg_page page{};
  page.header = header.data();
  page.header_len = static_cast<long>(header.size());
  page.body = body.data();
  page.body_len = static_cast<long>(body.size());
  // The CRC is computed with its own field counted as zero. The page struct points into this same
  // buffer.
  Put32(header, 22, 0);
  Ogg().ogg_page_checksum_set(&page);
  // May move the header's buffer, so the page's pointers must not be used after this.
  header.insert(header.end(), body.begin(), body.end());
  return header;
}

// The comment header with the fields appended; empty when it is none.
std::vector<uint8_t> WithFields(const std::vector<uint8_t>& tags,
                                const std::vector<TTextField>& fields) {
  // 16 bytes is the least possible: 8 of signature, 4 of vendor length and 4 of comment count.
  if (tags.size() < 16 || std::memcmp(tags.data(), "OpusTags", 8) != 0) return {};
  const uint32_t vendor = Get32(tags, 8);
  // The sum is done in 64 bits, so that a vendor length near the 32-bit limit does not wrap round
  // and pass.
  if (tags.size() - 12 < vendor + 4ull) return {};
  const size_t countAt = 12 + vendor;
  const uint32_t count = Get32(tags, countAt);
  size_t at = countAt + 4;
  // Walks over the existing comments to find where they end. Each length is checked against the
  // bytes left, so at never passes the end of the buffer.
  for (uint32_t i = 0; i < count; ++i) {
    if (tags.size() - at < 4) return {};
    const uint32_t n = Get32(tags, at);
    if (tags.size() - at - 4 < n) return {};
    at += 4 + n;
  }
  std::vector<uint8_t> out(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(at));
  // The count is corrected in place: 2 old comments and 3 fields make 5.
  Put32(out, countAt, count + static_cast<uint32_t>(fields.size()));
  for (const TTextField& field : fields) {
    const std::string text = field.Name + "=" + field.Text;
    // The length covers name, equals sign and text: "TITLE=abc" is stored as 9 and then its 9
    // bytes.
    Append32(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
  }
  // Binary data a writer kept after the comments stays after them.
  out.insert(out.end(), tags.begin() + static_cast<std::ptrdiff_t>(at), tags.end());
  return out;
}

}  // namespace

// Reads the whole file, joins the comment header from its pages, appends the fields and lays the
// packet out on new pages. The audio pages follow with new sequence numbers and checksums. The
// file is opened for writing only after all of this has worked, so a layout that is not handled
// returns false and leaves it as it was.
bool AddOpusComments(const std::string& path, const std::vector<TTextField>& fields) {
  if (LoadOgg() == nullptr) return false;
  std::vector<uint8_t> file;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<TOggPage> pages;
  if (!ReadPages(file, pages)) return false;
  const uint32_t serial = Get32(file, pages[0].offset + 14);
  // Page 0 holds the identification header alone; the comment header follows on
  // pages of its own, the last ending with it.
  const TOggPage& first = pages[0];
  // A last lacing value of 255 would mean that the packet goes on to the next page.
  if (first.bodyBytes < 8 ||
      std::memcmp(file.data() + first.offset + first.headerBytes, "OpusHead", 8) != 0 ||
      first.lacing.empty() || first.lacing.back() == 255)
    return false;
  std::vector<uint8_t> tags;
  size_t next = 1;
  // Joins page bodies until a segment shorter than 255 ends the packet. The step also runs after
  // the last of these pages, so next is then the first audio page.
  for (bool done = false; !done; ++next) {
    if (next >= pages.size()) return false;
    const TOggPage& page = pages[next];
    if (Get32(file, page.offset + 14) != serial) return false;  // another stream
    for (size_t i = 0; i < page.lacing.size(); ++i) {
      // The packet ended at an earlier segment of this page, so what follows belongs to another
      // packet, which the new pages would not carry over.
      if (done) return false;  // audio shares the page
      done = page.lacing[i] < 255;
    }
    const auto body = file.begin() + static_cast<std::ptrdiff_t>(page.offset + page.headerBytes);
    tags.insert(tags.end(), body, body + static_cast<std::ptrdiff_t>(page.bodyBytes));
  }
  const std::vector<uint8_t> newTags = WithFields(tags, fields);
  if (newTags.empty()) return false;

  // The first page is copied byte for byte, with its own checksum and sequence number.
  std::vector<uint8_t> out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(
                                                            first.headerBytes + first.bodyBytes));
  // The comment header's pages: at most 255 segments each, granule position 0.
  uint32_t sequence = 1;
  size_t at = 0;
  bool continued = false;
  do {
    // The zeros also serve as the version and the granule position. The segment table is appended
    // behind these bytes.
    std::vector<uint8_t> header(kPageHeaderBytes, 0);
    std::memcpy(header.data(), "OggS", 4);
    // Marks a page that begins in the middle of the packet.
    header[5] = continued ? kContinuedPacket : 0;
    Put32(header, 14, serial);
    Put32(header, 18, sequence++);
    std::vector<uint8_t> body;
    size_t segments = 0;
    bool ended = false;
    while (segments < 255 && !ended) {
      // A packet of 600 bytes gives segments of 255, 255 and 90. One of 510 gives 255, 255 and 0,
      // as only a value below 255 can end it.
      const size_t n = std::min<size_t>(255, newTags.size() - at);
      header.push_back(static_cast<uint8_t>(n));
      body.insert(body.end(), newTags.begin() + static_cast<std::ptrdiff_t>(at),
                  newTags.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
      ++segments;
      ended = n < 255;
    }
    header[26] = static_cast<uint8_t>(segments);
    const std::vector<uint8_t> page = MakePage(std::move(header), std::move(body));
    out.insert(out.end(), page.begin(), page.end());
    // 255 full segments fill a page without ending the packet, so the loop makes another, if need
    // be with a single segment of 0.
    continued = !ended;
    if (ended) break;
  } while (true);
  // The audio pages as they were, numbered on from there.
  for (size_t i = next; i < pages.size(); ++i) {
    const TOggPage& page = pages[i];
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(page.offset);
    std::vector<uint8_t> header(begin, begin + static_cast<std::ptrdiff_t>(page.headerBytes));
    // A page of another stream has its own numbering, so such a file is refused.
    if (Get32(header, 14) != serial) return false;
    // If the comments grew from one page to two, the first audio page moves from 2 to 3. The
    // checksum covers this number and so is made anew, while flags and granule position stay.
    Put32(header, 18, sequence++);
    const auto body = begin + static_cast<std::ptrdiff_t>(page.headerBytes);
    const std::vector<uint8_t> rewritten =
        MakePage(std::move(header),
                 std::vector<uint8_t>(body, body + static_cast<std::ptrdiff_t>(page.bodyBytes)));
    out.insert(out.end(), rewritten.begin(), rewritten.end());
  }
  // The file is the writer's temporary one: a failed write fails the conversion.
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // The flush brings out errors still waiting in the buffer; a failed open or write also shows
  // here, as the stream keeps its error state.
  return static_cast<bool>(o.flush());
}

}  // namespace hibiki
