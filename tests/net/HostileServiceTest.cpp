// SPDX-License-Identifier: GPL-3.0-or-later
// A service that sends names meant to escape the cache folder, bodies cut
// short, oversized payloads and wrong checksums: nothing lands outside the
// cache, the program keeps running, and the user gets the message.

#include "NetworkFixture.h"

namespace hibiki::testing {
namespace {

// A minimal MDX file naming a PDX bank.
std::vector<uint8_t> MdxNaming(const std::string& pdx) {
  std::string text = "Evil song\r\n\x1a" + pdx + std::string(1, '\0') + std::string(64, '\0');
  return {text.begin(), text.end()};
}

class HostileServiceTest : public NetworkFixture {
 protected:
  void SetUp() override {
    NetworkFixture::SetUp();
    service.folders = {
        {"\\",
         {{"..\\", ""},
          {"a/b\\", ""},
          {"good\\", ""},
          {"../../escape.mdx", "t"},
          {"sub\\x.mdx", "t"},
          {"..", "t"},
          {std::string("ctl\x01.mdx"), "t"},
          {"ok.mdx", "fine"}}},
        {"good\\",
         {{"song.mdx", "song"}, {"dotpdx.mdx", "d"}, {"abspdx.mdx", "a"}, {"big.mdx", "b"}}},
        {"..\\..\\", {{"outside.mdx", "o"}}},
    };
    service.samples.Pdx = {"../../evil.pdx", "/tmp/abs.pdx", "sub\\x.pdx", "fine.pdx"};
    service.files["ok.mdx"] = MdxNaming("fine");
    service.files["good/song.mdx"] = MdxNaming("fine");
    service.files["good/dotpdx.mdx"] = MdxNaming("../../evil");
    service.files["good/abspdx.mdx"] = MdxNaming("sub\\x");
    service.files["MXDRV_PDX/fine.pdx"] = std::vector<uint8_t>(1024, 0);
    service.Write(service_);
    Serve(service_);
    before_ = FilesOutsideCache();
  }
  void TearDown() override {
    // Nothing but network.log appeared outside the cache.
    std::set<std::string> after = FilesOutsideCache();
    after.erase(THTTPSocket::kLogFileName);
    EXPECT_EQ(after, before_);
    EXPECT_FALSE(fs::exists(root_.parent_path() / "escape.mdx"));
    EXPECT_FALSE(fs::exists(root_.parent_path() / "evil.pdx"));
    EXPECT_FALSE(fs::exists("/tmp/abs.pdx"));
    NetworkFixture::TearDown();
  }
  std::string NetworkLog() const {
    const auto bytes = ReadFileBytes(root_ / THTTPSocket::kLogFileName);
    return {bytes.begin(), bytes.end()};
  }
  bool Play(const std::string& path) {
    std::string reason;
    const bool ok = Control().PlayFile(path, reason);
    sdStop();
    return ok;
  }

  THandService service;
  std::set<std::string> before_;
};

TEST_F(HostileServiceTest, NamesWithSeparatorsOrParentStepsAreRefusedAndLogged) {
  const std::vector<TFilesItem> root = List("");
  EXPECT_EQ(Names(root), (std::vector<std::string>{"good", "ok.mdx"}));
  const std::string log = NetworkLog();
  for (const char* refused :
       {"Refused[folder name]:..\\x5C", "Refused[folder name]:a/b\\x5C",
        "Refused[file name]:../../escape.mdx", "Refused[file name]:sub\\x5Cx.mdx",
        "Refused[file name]:..", "Refused[file name]:ctl\\x01.mdx"})
    EXPECT_NE(log.find(refused), std::string::npos) << refused;
  // A folder key that steps up is never asked for.
  std::vector<TFilesItem> rows;
  EXPECT_TRUE(Net().ListFolder("..\\..", rows));
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"..", ".."}));
}

TEST_F(HostileServiceTest, SongPathsThatStepOutAreNeverRequested) {
  List("");
  server_->ClearRequests();
  EXPECT_FALSE(Play("#:\\..\\..\\escape.mdx"));
  EXPECT_FALSE(Play("#:\\good\\..\\..\\escape.mdx"));
  EXPECT_TRUE(server_->Paths().empty());
  EXPECT_TRUE(Saw("MDXダウンロード失敗"));
  EXPECT_NE(NetworkLog().find("Refused[song path]:..\\x5C..\\x5Cescape.mdx"), std::string::npos);
}

TEST_F(HostileServiceTest, PdxNamesThatStepOutAreNotFetched) {
  // Only entries of the list are fetched: the song names "../../evil", the list
  // holds "../../evil.pdx" and the client refuses it.
  EXPECT_TRUE(Play("#:\\good\\dotpdx.mdx"));
  EXPECT_TRUE(Play("#:\\good\\abspdx.mdx"));
  for (const std::string& path : server_->Paths())
    EXPECT_EQ(path.find("evil"), std::string::npos) << path;
  const std::string log = NetworkLog();
  EXPECT_NE(log.find("Refused[PDX name]:../../evil.pdx"), std::string::npos);
  EXPECT_NE(log.find("Refused[PDX name]:sub\\x5Cx.pdx"), std::string::npos);
  // A plain name is fetched into the PDX folder.
  EXPECT_TRUE(Play("#:\\good\\song.mdx"));
  EXPECT_TRUE(fs::exists(Cache() / "MXDRV_PDX" / "fine.pdx"));
}

TEST_F(HostileServiceTest, DamagedPayloadsAreReportedAndWriteNothing) {
  List("");
  struct Case {
    const char* what;
    TTestResponse response;
    const char* message;
  };
  std::vector<uint8_t> wrongSum = PackSzip(MdxNaming("fine"));
  wrongSum[4] ^= 0x10;
  const std::vector<uint8_t> bomb = PackSzip(std::vector<uint8_t>(2u << 20, 0));
  std::vector<uint8_t> wrongLength = PackSzip(MdxNaming("fine"));
  wrongLength[0] ^= 1;
  const Case cases[] = {
      {"payload checksum",
       {200, std::string(wrongSum.begin(), wrongSum.end())},
       "解凍に失敗しました。Result:1"},
      {"length field",
       {200, std::string(wrongLength.begin(), wrongLength.end())},
       "解凍に失敗しました。Result:2"},
      {"inflates past the limit",
       {200, std::string(bomb.begin(), bomb.end())},
       "解凍に失敗しました。Result:4"},
      {"body cut short", {200, "abcdefgh", 4096}, "MDXダウンロード失敗"},
  };
  MainINI.SystemConfig.SoundlakeMaxFileSizeMB = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.ClearMessages();
    server_->SetHandler([&](const std::string& path) -> std::optional<TTestResponse> {
      if (path == "/good/big.mdx.szip") return c.response;
      return std::nullopt;
    });
    EXPECT_FALSE(Play("#:\\good\\big.mdx"));
    EXPECT_TRUE(Saw(c.message));
    EXPECT_TRUE(Saw("MDXダウンロード失敗"));
    EXPECT_FALSE(fs::exists(Cache() / "Music" / "networkdownload.mdx"));
  }
  // A body larger than the limit is refused before it is held.
  const std::string huge(3u << 20, 'x');
  server_->SetHandler([&](const std::string&) -> std::optional<TTestResponse> {
    return TTestResponse{200, huge};
  });
  EXPECT_FALSE(Play("#:\\good\\big.mdx"));
  // The program goes on: a good song still plays.
  server_->SetHandler(nullptr);
  EXPECT_TRUE(Play("#:\\ok.mdx"));
}

}  // namespace
}  // namespace hibiki::testing
