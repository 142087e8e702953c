// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "play/SongRecord.h"

namespace hibiki {
namespace {

TEST(SongRecordTest, LengthTexts) {
  // Zero is a known length, unlike nullopt. Minutes are padded only once hours show: 3725001 is
  // 3600000 + 2 * 60000 + 5 * 1000 + 1.
  const struct {
    std::optional<int64_t> ms;
    const char* text;
  } cases[] = {
      {std::nullopt, "unknown"}, {0, "0:00.000"},          {14548, "0:14.548"},
      {672000, "11:12.000"},     {3600000, "1:00:00.000"}, {3725001, "1:02:05.001"},
  };
  for (const auto& c : cases) EXPECT_EQ(SongLengthText(c.ms), c.text);
}

TEST(SongRecordTest, JsonHoldsEveryFieldWithUnknownsAsNull) {
  TSongRecord record;
  record.Path = "/songs/a\x1b]0;x\a.mdx";
  record.Driver = "Kagura";
  record.Title = "\xe6\x9b\xb2";
  record.Comment = "";
  record.Composer = "Me \"M\"";
  record.LengthMs = 16121;
  record.Banks = {{"PDX", "drums.pdx", true}, {"PVI", "X.PVI", std::nullopt}};
  // The comparison is of the whole text, so key order counts too. An empty comment stays "", but
  // the unset loop length and bank state become null.
  EXPECT_EQ(SongRecordJson(record),
            "{\"path\":\"/songs/"
            "a\\u001B]0;x\\u0007.mdx\",\"driver\":\"Kagura\",\"title\":\"\xe6\x9b\xb2\","
            "\"comment\":\"\",\"composer\":\"Me \\\"M\\\"\","
            "\"length_ms\":16121,\"loop_length_ms\":null,\"banks\":["
            "{\"kind\":\"PDX\",\"name\":\"drums.pdx\",\"found\":true},"
            "{\"kind\":\"PVI\",\"name\":\"X.PVI\",\"found\":null}]}");
}

// The driver is named without opening the song; banks are null, not an empty list.
TEST(SongRecordTest, UnopenedSongLeavesWhatTheDriverReadsAsNull) {
  EXPECT_EQ(SongRecordJson(UnopenedSongRecord("/songs/a.mdx", "T")),
            "{\"path\":\"/songs/a.mdx\",\"driver\":\"Kagura\",\"title\":\"T\",\"comment\":null,"
            "\"composer\":null,\"length_ms\":null,\"loop_length_ms\":null,\"banks\":null}");
}

}  // namespace
}  // namespace hibiki
