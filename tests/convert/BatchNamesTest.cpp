// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "convert/BatchNames.h"

namespace hibiki {
namespace {

// Checks how one batch's output names are formed from its song paths and an extension: names come
// back in song order, and songs whose plain names would collide keep their own extension or get a
// number.
TEST(BatchOutputNames, SongsThatWouldShareANameKeepTheirExtensionOrAreNumbered) {
  struct Case {
    std::vector<std::string> songs;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"/m/a.mdx", "/m/b.mdx"}, {"a.wav", "b.wav"}},
      {{"/p/ST00.M2", "/p/ST00.M"}, {"ST00.M2.wav", "ST00.M.wav"}},
      {{"/a/x.mdx", "/b/x.mdx", "/c/y.spc"}, {"x.mdx.wav", "x.mdx-2.wav", "y.wav"}},
      {{"/a/x.mdx", "/a/x.mdx", "/a/x.mdx"}, {"x.mdx.wav", "x.mdx-2.wav", "x.mdx-3.wav"}},
      // A name made by the rule that another song has as its plain name.
      {{"/a/x.mdx", "/b/x.mdx", "/c/x.mdx-2.spc"}, {"x.mdx.wav", "x.mdx-2.wav", "x.mdx-2-2.wav"}},
      {{"/a/noext"}, {"noext.wav"}},
  };
  for (const auto& c : cases) EXPECT_EQ(BatchOutputNames(c.songs, ".wav"), c.names) << c.songs[0];
  // Only the ending follows the requested extension; the two songs are still told apart by .M2 and
  // .M.
  EXPECT_EQ(BatchOutputNames({"/p/ST00.M2", "/p/ST00.M"}, ".flac"),
            (std::vector<std::string>{"ST00.M2.flac", "ST00.M.flac"}));
}

}  // namespace
}  // namespace hibiki
