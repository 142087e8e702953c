// SPDX-License-Identifier: GPL-3.0-or-later
// The stream's properties for the sound server: the song's name quoted so that
// no title adds a property, kept short, and the user's own value recognised.
#include <gtest/gtest.h>

#include <string>

#include "engine/devices/StreamName.h"

namespace hibiki {
namespace {

const std::string kHead =
    "{ application.name = \"Hibiki\" application.icon-name = \"hibiki\" node.name = \"hibiki\" "
    "node.description = \"Hibiki\" media.role = \"Music\" media.name = \"";

TEST(StreamName, TheSongIsAQuotedMediaName) {
  struct Case {
    std::string title, name;
  } cases[] = {
      {"朝の街角", "朝の街角"},
      {"", "Hibiki"},
      {"a\"b\\c", "a\\\"b\\\\c"},
      {"x\" node.target = \"evil", "x\\\" node.target = \\\"evil"},
      {"tab\there\r\nline\x1b[2J\x7f", "tabhereline[2J"},
      {"\x01\x02", "Hibiki"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StreamProperties(c.title), kHead + c.name + "\" }") << c.title;
}

TEST(StreamName, ALongNameIsCutOnACharacterBoundary) {
  std::string title;
  for (int i = 0; i < 100; ++i) title += "曲";  // three bytes each
  const std::string value = StreamProperties(title);
  const std::string name = value.substr(kHead.size(), value.size() - kHead.size() - 3);
  EXPECT_LE(name.size(), kStreamMediaNameMaxBytes);
  EXPECT_EQ(name.size() % 3, 0u);
  EXPECT_EQ(name, title.substr(0, name.size()));
}

TEST(StreamName, OnlyItsOwnValueIsTheProgramsToReplace) {
  EXPECT_TRUE(IsOwnStreamProperties(StreamProperties("any").c_str()));
  EXPECT_FALSE(IsOwnStreamProperties("{ node.name = \"mine\" }"));
  EXPECT_FALSE(IsOwnStreamProperties(""));
  EXPECT_FALSE(IsOwnStreamProperties(nullptr));
}

}  // namespace
}  // namespace hibiki
