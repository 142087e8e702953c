// SPDX-License-Identifier: GPL-3.0-or-later
// What the online client accepts of the service: names, paths, the service
// address, the configuration and the sample-file list.

#include <gtest/gtest.h>

#include "net/NetworkConfig.h"
#include "net/SampleFileList.h"
#include "net/ServiceNames.h"

namespace hibiki {
namespace {

// Pins down what the client accepts from its service, with literal inputs and expected results and
// no network. Names, folder keys and song paths go through yes-or-no checks, and accepted paths
// are then escaped for requests. A parsed TServiceAddress is handed to the configuration parser,
// which falls back on it for the host, port and base folder. Tests reuse one output object over
// several parses, so values left from an earlier call would show up.
TEST(ServiceNames, PlainNamesKeysAndSongPaths) {
  struct Case {
    std::string name;
    bool plain;
  };
  // The explicit length 5 keeps the embedded NUL and the "x" after it; without it the string would
  // end at "nul" and count as plain. "\x95" alone is a lead byte with no second byte. Dots are
  // refused only as the whole name, so "..hidden" passes.
  const Case names[] = {
      {"song.mdx", true},   {"\x95\x5C.pdx", true},  // a CP932 character whose second byte is "\"
      {"", false},          {".", false},
      {"..", false},        {"a/b", false},
      {"a\\b", false},      {"bad\nname", false},
      {"tab\tname", false}, {std::string("nul\0x", 5), false},
      {"\x95", false},      {"..hidden", true},
  };
  for (const Case& c : names) EXPECT_EQ(IsPlainServiceName(c.name), c.plain) << c.name;

  struct KeyCase {
    std::string key;
    bool valid;
  };
  // A key is a run of folder names, each closed by a backslash, and a lone backslash is valid too.
  // In the last key 0x5C occurs twice: first as the second half of a character, then as the
  // closing separator.
  const KeyCase keys[] = {{"\\", true},       {"a\\", true},       {"a\\b\\", true},
                          {"", false},        {"a", false},        {"..\\", false},
                          {"a\\..\\", false}, {"\\a\\", false},    {"a\\\\", false},
                          {"/etc\\", false},  {"\x95\x5C\\", true}};
  for (const KeyCase& c : keys) EXPECT_EQ(IsServiceFolderKey(c.key), c.valid) << c.key;

  EXPECT_TRUE(IsServiceSongPath("a\\b\\song.mdx"));
  EXPECT_TRUE(IsServiceSongPath("song.mdx"));
  EXPECT_FALSE(IsServiceSongPath("..\\..\\song.mdx"));
  EXPECT_FALSE(IsServiceSongPath("a\\..\\song.mdx"));
  EXPECT_FALSE(IsServiceSongPath("/etc/passwd"));
  EXPECT_FALSE(IsServiceSongPath("a\\"));
}

TEST(ServiceNames, RequestPathsAreUtf8AndEscaped) {
  // An unescaped "#" would start a URL fragment and cut the path off there.
  EXPECT_EQ(EscapeServicePath("a b\\c#1.mdx"), "a%20b/c%231.mdx");
  // "曲" in code page 932 is 0x8B 0xC8; its UTF-8 bytes are E6 9B B2.
  EXPECT_EQ(EscapeServicePath("\x8B\xC8.mdx"), "%E6%9B%B2.mdx");
  // The second byte 0x5C of a CP932 character is no separator.
  EXPECT_EQ(EscapeServicePath("\x95\x5C"), "%E8%A1%A8");
  // Existing escapes stay as they are: "%41" does not become "%2541", while the bare space is
  // still escaped.
  EXPECT_EQ(EscapeConfigPath("/base path/%41/"), "/base%20path/%41/");
}

TEST(ServiceAddress, Forms) {
  TServiceAddress a;
  ASSERT_TRUE(ParseServiceAddress("http://127.0.0.1:8000/", a));
  EXPECT_FALSE(a.Secure);
  EXPECT_EQ(a.Host, "127.0.0.1");
  EXPECT_EQ(a.Port, 8000);
  EXPECT_EQ(a.Folder, "/");
  // Without a port, https gives 443, and the folder gains a closing slash so that relative paths
  // can be appended.
  ASSERT_TRUE(ParseServiceAddress("https://songs.example.org/hibiki", a));
  EXPECT_TRUE(a.Secure);
  EXPECT_EQ(a.Port, 443);
  EXPECT_EQ(a.Folder, "/hibiki/");
  ASSERT_TRUE(ParseServiceAddress("localhost:9000", a));
  EXPECT_EQ(a.Port, 9000);
  // The brackets separate the colons of an IPv6 address from the one before the port, and are
  // dropped from Host.
  ASSERT_TRUE(ParseServiceAddress("http://[::1]:8080/x/", a));
  EXPECT_EQ(a.Host, "::1");
  // Ports 0 and 99999 lie outside 1 to 65535. A line break in the host could otherwise carry an
  // extra header line into a request.
  for (const char* bad : {"", "ftp://host/", "http://", "http://host:0/", "http://host:99999/",
                          "http://ho st/", "http://host\r\nX: y/", "http://host/?q"})
    EXPECT_FALSE(ParseServiceAddress(bad, a)) << bad;
}

TEST(NetworkConfig, NamesWithoutCaseDefaultsAndTheServiceAsDefaultHost) {
  TServiceAddress service;
  ASSERT_TRUE(ParseServiceAddress("http://127.0.0.1:8000/lake/", service));
  TCFG cfg;
  // The relative BasePath "files/" is appended to the service folder "/lake/", giving
  // "/lake/files/". The flag passed as true shows up as the "g" ending the user agent; false gives
  // "m".
  ASSERT_TRUE(
      ParseNetworkConfig("useragent=Lake\r\nBASEPATH=files/\r\nMXDRV_PDXURL=pdx/\r\n"
                         "CatalogDataSize=1234\r\nVersion=2.5\r\n",
                         service, true, cfg));
  EXPECT_EQ(cfg.Host, "127.0.0.1");
  EXPECT_EQ(cfg.Port, 8000);
  EXPECT_EQ(cfg.BasePath, "/lake/files/");
  EXPECT_EQ(cfg.MXDRV_PDXURL, "pdx/");
  EXPECT_EQ(cfg.CatalogDataSize, 1234);
  EXPECT_DOUBLE_EQ(cfg.Version, 2.5);
  EXPECT_EQ(cfg.ExtendedUserAgent, "Lake/2.60g");

  // Once the text names its own Host, the port is the default and not the service's 8000. The
  // agent "/2.60m" shows that "Lake" from the previous parse is gone.
  ASSERT_TRUE(ParseNetworkConfig("Host=other.example\nBasePath=/abs/\n", service, false, cfg));
  EXPECT_EQ(cfg.Host, "other.example");
  EXPECT_EQ(cfg.Port, TCFG::kDefaultPort);
  EXPECT_EQ(cfg.BasePath, "/abs/");
  EXPECT_EQ(cfg.ExtendedUserAgent, "/2.60m");

  // The line break ends the Host value, so the rest is a separate line with an unknown name and
  // does not fail the parse.
  ASSERT_TRUE(ParseNetworkConfig("Host=evil\r\nX-Injected: 1\n", service, false, cfg));
  EXPECT_EQ(cfg.Host, "evil");
  EXPECT_FALSE(ParseNetworkConfig("Host=a b\n", service, false, cfg));
  EXPECT_FALSE(ParseNetworkConfig("Port=70000\n", service, false, cfg));
  // A lone carriage return does not fail the parse, but it must not survive in a value meant for a
  // request header.
  ASSERT_TRUE(ParseNetworkConfig("UserAgent=Lake\rX: y\n", service, false, cfg));
  EXPECT_EQ(cfg.UserAgent.find('\r'), std::string::npos);
}

TEST(SampleFileList, RoundTripFindAndDamage) {
  TSampleFileList list;
  list.Pdx = {"SONIC1.PDX", "bos.pdx"};
  list.Pcm = {"VOICE.PPC"};
  const std::vector<uint8_t> bytes = EncodeSampleFileList(list);
  TSampleFileList back;
  ASSERT_TRUE(ParseSampleFileList(bytes, back));
  EXPECT_EQ(back.Pdx, list.Pdx);
  EXPECT_EQ(back.Pcm, list.Pcm);
  // Find ignores case and returns the spelling stored in the list; an empty string means no match.
  EXPECT_EQ(TSampleFileList::Find(back.Pdx, "sonic1.pdx"), "SONIC1.PDX");
  EXPECT_EQ(TSampleFileList::Find(back.Pdx, "sonic2.pdx"), "");
  // Another kind carries no string.
  EXPECT_TRUE(ParseSampleFileList({2, 0, 7, 0, 3, 'a', 'b', 'c'}, back));
  // The entry of kind 7 is passed over without losing the reading position: the next one, kind 0
  // with length 3, still yields "abc".
  EXPECT_EQ(back.Pdx, std::vector<std::string>{"abc"});
  // Tries prefixes of 0 to size - 2 bytes. Writing cut + 1 on the left avoids an unsigned wrap if
  // the size were 0.
  for (size_t cut = 0; cut + 1 < bytes.size(); ++cut) {
    EXPECT_FALSE(ParseSampleFileList(
        {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)}, back))
        << cut;
    // A failed parse must also clear the output: back still held "abc" before the first cut.
    EXPECT_TRUE(back.Pdx.empty() && back.Pcm.empty());
  }
}

}  // namespace
}  // namespace hibiki
