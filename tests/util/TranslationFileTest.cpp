// SPDX-License-Identifier: GPL-3.0-or-later
// The translation file ships complete: every text has its English, with the same
// placeholders and keyboard accelerators as its Japanese, and neither language
// names a Windows facility.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "TsFile.h"

namespace hibiki {
namespace {

texttable::TTsFile ReadTranslations() {
  std::ifstream in(std::string(HIBIKI_SOURCE_DIR) + "/translations/hibiki_en.ts", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string error;
  auto file = texttable::ParseTs(s.str(), error);
  EXPECT_TRUE(file.has_value()) << error;
  return file.value_or(texttable::TTsFile{});
}

std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> found;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found.insert(text.substr(i, 2));
  return found;
}

bool HasAccelerator(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&' && text[i + 1] == '&') {
      ++i;
      continue;
    }
    if (text[i] == '&' && text[i + 1] != ' ') return true;
  }
  return false;
}

TEST(TranslationFile, EveryTextHasItsEnglishWithTheSamePlaceholders) {
  const texttable::TTsFile file = ReadTranslations();
  ASSERT_FALSE(file.messages.empty());
  std::set<std::string> sources;
  for (const texttable::TTsMessage& m : file.messages) {
    SCOPED_TRACE(m.source);
    EXPECT_TRUE(texttable::Finished(m)) << "untranslated";
    EXPECT_TRUE(sources.insert(m.source).second) << "listed twice";
    EXPECT_EQ(Placeholders(m.source), Placeholders(m.translation));
    EXPECT_EQ(HasAccelerator(m.source), HasAccelerator(m.translation));
    // Line breaks are part of a message's layout.
    EXPECT_EQ(m.source.find('\r') != std::string::npos,
              m.translation.find('\r') != std::string::npos);
  }
}

// Both ways lupdate and Linguist write a line break of Windows' kind, the XML
// entities, and the unfinished and vanished texts the table leaves out.
TEST(TranslationFile, ReadsWhatTheQtToolsWrite) {
  const std::string ts =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\" language=\"en\">\n"
      "<context><name>Hibiki</name>\n"
      "<message><source>a<byte value=\"xd\"/>\nb &amp; &lt;c&gt;</source>"
      "<translation>A&#x0d;\nB &quot;C&quot;</translation></message>\n"
      "<message><source>new</source><translation type=\"unfinished\"></translation></message>\n"
      "<message><source>old</source><translation type=\"vanished\">Old</translation></message>\n"
      "</context>\n</TS>\n";
  std::string error;
  const auto file = texttable::ParseTs(ts, error);
  ASSERT_TRUE(file.has_value()) << error;
  ASSERT_EQ(file->messages.size(), 3u);
  EXPECT_EQ(file->messages[0].source, "a\r\nb & <c>");
  EXPECT_EQ(file->messages[0].translation, "A\r\nB \"C\"");
  EXPECT_TRUE(texttable::Finished(file->messages[0]));
  EXPECT_FALSE(texttable::Finished(file->messages[1]));
  EXPECT_FALSE(texttable::Finished(file->messages[2]));
  // Written back and read again, nothing changes.
  const auto again = texttable::ParseTs(texttable::WriteTs(*file), error);
  ASSERT_TRUE(again.has_value()) << error;
  EXPECT_EQ(again->messages[0].source, file->messages[0].source);
  EXPECT_EQ(again->messages[0].translation, file->messages[0].translation);
  // Not a translation file: an error, no texts.
  EXPECT_FALSE(texttable::ParseTs("<html></html>", error).has_value());
}

TEST(TranslationFile, NoTextNamesAWindowsFacility) {
  const char* const windowsNames[] = {"Hibiki.exe", "DirectSound", "Direct-Sound", "ASIO",
                                      ".dll",       ".DLL",        "WinAMP",       "Winamp"};
  for (const texttable::TTsMessage& m : ReadTranslations().messages)
    for (const char* name : windowsNames) {
      EXPECT_EQ(m.source.find(name), std::string::npos) << name << " in " << m.source;
      EXPECT_EQ(m.translation.find(name), std::string::npos) << name << " in " << m.translation;
    }
}

}  // namespace
}  // namespace hibiki
