// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/AddedComments.h"

#include <FLAC/metadata.h>
#include <cstdlib>
#include <memory>

namespace hibiki {
namespace {

struct ChainDeleter {
  void operator()(FLAC__Metadata_Chain* chain) const { FLAC__metadata_chain_delete(chain); }
};
struct IteratorDeleter {
  void operator()(FLAC__Metadata_Iterator* it) const { FLAC__metadata_iterator_delete(it); }
};
struct ObjectDeleter {
  void operator()(FLAC__StreamMetadata* block) const { FLAC__metadata_object_delete(block); }
};

// The chain's Vorbis comment block, inserted after the last block when there is none.
FLAC__StreamMetadata* CommentBlock(FLAC__Metadata_Iterator* it) {
  do {
    if (FLAC__metadata_iterator_get_block_type(it) == FLAC__METADATA_TYPE_VORBIS_COMMENT)
      return FLAC__metadata_iterator_get_block(it);
  } while (FLAC__metadata_iterator_next(it));
  std::unique_ptr<FLAC__StreamMetadata, ObjectDeleter> block(
      FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT));
  if (!block || !FLAC__metadata_iterator_insert_block_after(it, block.get())) return nullptr;
  return block.release();  // the chain owns it now
}

}  // namespace

bool AddFlacComments(const std::string& path, const std::vector<TTextField>& fields) {
  std::unique_ptr<FLAC__Metadata_Chain, ChainDeleter> chain(FLAC__metadata_chain_new());
  std::unique_ptr<FLAC__Metadata_Iterator, IteratorDeleter> it(FLAC__metadata_iterator_new());
  if (!chain || !it || !FLAC__metadata_chain_read(chain.get(), path.c_str())) return false;
  FLAC__metadata_iterator_init(it.get(), chain.get());
  FLAC__StreamMetadata* block = CommentBlock(it.get());
  if (block == nullptr) return false;
  for (const TTextField& field : fields) {
    FLAC__StreamMetadata_VorbisComment_Entry entry{};
    if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, field.Name.c_str(),
                                                                        field.Text.c_str()))
      return false;
    // On success the block takes the entry's text.
    if (!FLAC__metadata_object_vorbiscomment_append_comment(block, entry, false)) {
      std::free(entry.entry);
      return false;
    }
  }
  // Padding first, so the audio is moved only when the comments outgrow it.
  FLAC__metadata_chain_sort_padding(chain.get());
  return FLAC__metadata_chain_write(chain.get(), true, false);
}

}  // namespace hibiki
