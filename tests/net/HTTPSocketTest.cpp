// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer object against a real server on 127.0.0.1, and the .szip container.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDataFolder.h"
#include "TestHttpServer.h"
#include "net/HTTPSocket.h"
#include "net/Szip.h"
#include "net/TransferProgress.h"

namespace hibiki {
namespace {

using testing::TempDataFolder;
using testing::TSilentServer;
using testing::TTestHttpServer;
using testing::TTestResponse;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

size_t CountLines(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}
// The target is never meant to be asked for. The number of requests the server sees shows whether
// the redirect was followed.
TTestResponse Redirect() {
  TTestResponse r(302, "");
  r.ExtraHeaders = {"Location: /elsewhere"};
  return r;
}

bool HasLine(const std::vector<std::string>& log, const std::string& line) {
  return CountLines(log, line) > 0;
}

// Keeps the progress calls in order, except the running "Download..." reports. Those depend on
// timing, so they are only counted and the rest of the list stays predictable.
struct TRecordedProgress final : ITransferProgress {
  std::vector<std::string> events;
  int workReports = 0;
  void OnTransferStart(const std::string& caption) override {
    events.push_back("start:" + caption);
  }
  // The dots matter: "Download Start." and "Download End." do not begin with "Download..." and so
  // go into the list of events.
  void OnTransferProgress(bool, bool, int64_t, int64_t, const std::string& text) override {
    if (text.rfind("Download...", 0) == 0)
      ++workReports;
    else
      events.push_back(text);
  }
  void OnTransferEnd() override { events.push_back("end"); }
};

TEST(Szip, ChecksumsOfAbc) {
  const std::vector<uint8_t> abc = Bytes("abc");
  // 97 + 98 + 99, the sum of the bytes. In hexadecimal it is 126, as the transfer log prints it.
  // The payload checksum differs for the same bytes, so the two cannot stand in for each other.
  EXPECT_EQ(BodyChecksum(abc.data(), abc.size()), 294u);
  EXPECT_EQ(PayloadChecksum(abc.data(), abc.size()), 582u);
}

TEST(Szip, RoundTripAndEveryFailure) {
  TempDataFolder data;
  const std::vector<uint8_t> file = Bytes(std::string(5000, 'x') + "song");
  // The container is a payload length in four bytes, a checksum in four, both low byte first, and
  // then the zlib stream from byte 8. The cases below each break one part.
  const std::vector<uint8_t> packed = PackSzip(file);
  std::vector<uint8_t> out;
  ASSERT_EQ(UnpackSzip(packed, 1 << 20, out), kUnpackOk);
  EXPECT_EQ(out, file);

  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    int64_t cap;
    TUnpackResult expected;
  };
  std::vector<uint8_t> wrongLength = packed;
  wrongLength[0] ^= 1;
  std::vector<uint8_t> wrongSum = packed;
  wrongSum[4] ^= 1;
  // Length 5 and a checksum filled in below, both correct, so that unpacking gets as far as the
  // stream itself and fails there.
  std::vector<uint8_t> notZlib = {5, 0, 0, 0, 0, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'};
  const uint32_t sum = PayloadChecksum(notZlib.data() + 8, 5);
  for (int i = 0; i < 4; ++i)
    notZlib[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(sum >> (8 * i));
  // Four bytes are taken off the end, then length and checksum are made to match again. Without
  // that the earlier checks would refuse the body and the cut stream would not be reached.
  std::vector<uint8_t> cut(packed.begin(), packed.end() - 4);
  // Two bytes are enough for the length: the packed body is far below 65536 bytes, so the upper
  // two are 0 already.
  cut[0] = static_cast<uint8_t>(cut.size() - 8);
  cut[1] = static_cast<uint8_t>((cut.size() - 8) >> 8);
  const uint32_t cutSum = PayloadChecksum(cut.data() + 8, cut.size() - 8);
  for (int i = 0; i < 4; ++i)
    cut[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(cutSum >> (8 * i));
  // The limit applies to the unpacked size. 3 MiB of zeros pack into a small body but pass the 1
  // MiB limit. An empty file packs well and still has a failure code of its own.
  const Case cases[] = {
      {"length field", wrongLength, 1 << 20, kUnpackLengthMismatch},
      {"shorter than 8 bytes", Bytes("abc"), 1 << 20, kUnpackLengthMismatch},
      {"payload checksum", wrongSum, 1 << 20, kUnpackChecksumMismatch},
      {"not a zlib stream", notZlib, 1 << 20, kUnpackBadStream},
      {"stream cut short", cut, 1 << 20, kUnpackBadStream},
      {"empty file", PackSzip({}), 1 << 20, kUnpackEmpty},
      {"larger than the limit", PackSzip(std::vector<uint8_t>(3 << 20, 0)), 1 << 20,
       kUnpackTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = data.File(std::string("out/") + c.what);
    EXPECT_EQ(UnpackSzipToFile(c.body, c.cap, target), c.expected);
    // A failed unpacking must not leave even an empty target behind.
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  // A failure leaves the file that was there.
  const std::string kept = data.Write("kept.bin", "old");
  EXPECT_EQ(UnpackSzipToFile(wrongSum, 1 << 20, kept), kUnpackChecksumMismatch);
  EXPECT_EQ(data.Read("kept.bin"), "old");
  EXPECT_EQ(UnpackSzipToFile(packed, 1 << 20, kept), kUnpackOk);
  EXPECT_EQ(data.Read("kept.bin").size(), file.size());
}

// Gives each test a fresh data folder, a recorder for progress and a started socket. The recorder
// is declared before the socket, which holds a pointer to it, and so is destroyed after it.
class HTTPSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = data_.Path() + "/";
    socket_.Startup(folder_, folder_, 1, &progress_);
  }
  // A plain request with no size, checksum or file name. Left like that, nothing is compared with
  // the body and it stays in memory. Tests fill in the field they are about.
  TNeedFile Request(int port, const std::string& url) const {
    TNeedFile r;
    r.Host = "127.0.0.1";
    r.Port = port;
    r.BufferSize = 8192;
    r.URL = url;
    r.UserAgent = "Soundlake";
    return r;
  }
  std::string LogFile() const { return data_.Read(THTTPSocket::kLogFileName); }
  bool LogFileExists() const {
    return std::filesystem::exists(data_.File(THTTPSocket::kLogFileName));
  }

  TempDataFolder data_;
  std::string folder_;
  TRecordedProgress progress_;
  THTTPSocket socket_;
};

TEST_F(HTTPSocketTest, ABodyArrivesInMemoryWithItsLog) {
  TTestHttpServer server;
  server.SetHandler([](const std::string&) { return TTestResponse{200, "abc"}; });
  socket_.SetRequest(Request(server.Port(), "/soundlake213.cfg"));
  socket_.Execute("caption");
  EXPECT_EQ(socket_.Result(), kTransferOk);
  EXPECT_EQ(socket_.Body(), Bytes("abc"));
  EXPECT_EQ(socket_.Attempts(), 1);
  const auto& log = socket_.Log();
  ASSERT_FALSE(log.empty());
  // The first line is compared by its beginning only.
  EXPECT_EQ(log[0].rfind("StartProcess:", 0), 0u);
  for (const char* line :
       {"Request[Host]:127.0.0.1", "Request[URL]:/soundlake213.cfg", "Request[UserAgent]:Soundlake",
        "Request[WriteFileSize]:0", "Request[WriteFileCheckSum]:00000000",
        "Request[WriteFilename]:MemoryReserve", "Info:Connected.", "Info:HTTP/1.1 200 OK",
        "Info:WorkBegin(3byte)", "Info:WorkEnd", "Info:Disconnected.", "Info:Transferred",
        "Info:CheckSum(00000126)", "Info:FileMemoryMapped"})
    EXPECT_TRUE(HasLine(log, line)) << line;
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].UserAgent, "Soundlake");
  // The Host header carries the port as well, while the log has only the bare host.
  EXPECT_EQ(requests[0].Host, "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(progress_.events.front(), "start:caption");
  EXPECT_EQ(progress_.events.back(), "end");
  // A transfer that succeeds leaves its log in memory and writes no file.
  EXPECT_FALSE(LogFileExists());
}

TEST_F(HTTPSocketTest, ResultCodesAttemptsAndTheLogFile) {
  struct Case {
    const char* what;
    TTestResponse response;
    int32_t size;
    int32_t checkSum;
    int32_t result;
    int attempts;
    bool logged;
  };
  // Three attempts are made for a server error, a redirect, an empty body and a body cut short. A
  // missing page and a body of the wrong length or checksum end after one. Only success and "not
  // found" write no log file. In the checksum case "abd" adds up to 295 where 294 is asked for.
  const Case cases[] = {
      {"not found", {404, "gone"}, 0, 0, kTransferNotFound, 1, false},
      {"server error", {500, "oops"}, 0, 0, kTransferFailed, 3, true},
      {"redirect is not followed", Redirect(), 0, 0, kTransferFailed, 3, true},
      {"empty body", {200, ""}, 0, 0, kTransferEmptyBody, 3, true},
      {"length differs", {200, "abcd"}, 3, 0, kTransferFailed, 1, true},
      {"checksum differs", {200, "abd"}, 0, 294, kTransferCheckSumMismatch, 1, true},
      {"checksum matches", {200, "abc"}, 3, 294, kTransferOk, 1, false},
      {"body cut short", {200, "abc", 100}, 0, 0, kTransferSocketError, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Failures append to the log file, so a file left by the case before would spoil the check of
    // c.logged.
    std::filesystem::remove(data_.File(THTTPSocket::kLogFileName));
    TTestHttpServer server;
    server.SetHandler([&](const std::string&) { return c.response; });
    TNeedFile request = Request(server.Port(), "/x.szip");
    request.Size = c.size;
    request.CheckSum = c.checkSum;
    socket_.SetRequest(request);
    socket_.Execute("caption");
    EXPECT_EQ(socket_.Result(), c.result);
    EXPECT_EQ(socket_.Attempts(), c.attempts);
    // Counted at the server as well, so the attempts reported are requests that really arrived.
    EXPECT_EQ(server.Paths().size(), static_cast<size_t>(c.attempts));
    EXPECT_EQ(LogFileExists(), c.logged);
    if (c.logged) {
      EXPECT_NE(LogFile().find("Terminal:Result=" + std::to_string(c.result) + ",Code=0"),
                std::string::npos);
    }
  }
}

TEST_F(HTTPSocketTest, AnEmptyBodyRunsVerificationToItsEndOnEveryAttempt) {
  TTestHttpServer server;
  server.SetHandler([](const std::string&) { return TTestResponse{200, ""}; });
  socket_.SetRequest(Request(server.Port(), "/empty"));
  socket_.Execute("caption");
  EXPECT_EQ(socket_.Result(), kTransferEmptyBody);
  EXPECT_EQ(socket_.ErrorText(), THTTPSocket::kEmptyBodyText);
  const auto& log = socket_.Log();
  // An empty body is noted as a size mismatch, but the attempt still runs through checksum and
  // mapping before the next begins. With three attempts each line is there three times.
  for (const char* line : {"Error:FileSizeMismatch", "Info:Transferred", "Info:CheckSum(00000000)",
                           "Info:FileMemoryMapped", "Request[URL]:/empty"})
    EXPECT_EQ(CountLines(log, line), 3u) << line;
}

TEST_F(HTTPSocketTest, AServerThatNeverAnswersTimesOutThreeTimesInOneLogBlock) {
  TSilentServer silent;
  socket_.SetRequest(Request(silent.Port(), "/soundlake213.cfg"));
  socket_.Execute("caption");
  EXPECT_EQ(socket_.Result(), kTransferTimeout);
  EXPECT_EQ(socket_.Attempts(), 3);
  const std::string log = LogFile();
  size_t requests = 0;
  // Searching on from at + 1 finds each later occurrence. One request block is written per
  // attempt.
  for (size_t at = log.find("Request[Host]:"); at != std::string::npos;
       at = log.find("Request[Host]:", at + 1))
    ++requests;
  EXPECT_EQ(requests, 3u);
  // All attempts share one block: it opens at the very start of the file, and a search from
  // position 1 finds no second opening.
  EXPECT_EQ(log.find("StartProcess:"), 0u);
  EXPECT_EQ(log.find("StartProcess:", 1), std::string::npos);
  // 4 is the number of kTransferTimeout as it appears in the log.
  EXPECT_NE(log.find("Terminal:Result=4,Code=0,["), std::string::npos);
  EXPECT_NE(log.find("EndProcess:"), std::string::npos);
  // A second failure appends a second block.
  socket_.Execute("caption");
  // The first block is kept, so an opening now turns up past position 0.
  EXPECT_NE(LogFile().find("StartProcess:", 1), std::string::npos);
}

TEST_F(HTTPSocketTest, ABodyLargerThanTheLimitIsRefusedOnce) {
  TTestHttpServer server;
  server.SetHandler([](const std::string&) { return TTestResponse{200, std::string(5000, 'z')}; });
  // 5000 bytes against a limit of 4096. The result code is the one a server error gives, but here
  // there is no second attempt and no part of the body is kept.
  socket_.SetMaxBodyBytes(4096);
  socket_.SetRequest(Request(server.Port(), "/big"));
  socket_.Execute("caption");
  EXPECT_EQ(socket_.Result(), kTransferFailed);
  EXPECT_EQ(socket_.Attempts(), 1);
  EXPECT_TRUE(socket_.Body().empty());
}

TEST_F(HTTPSocketTest, ABodyGoesToItsFileWhenOneIsNamed) {
  TTestHttpServer server;
  server.SetHandler([](const std::string&) { return TTestResponse{200, "payload"}; });
  TNeedFile request = Request(server.Port(), "/f");
  request.Filename = data_.File("sub/target.bin");
  socket_.SetRequest(request);
  socket_.Execute("caption");
  EXPECT_EQ(socket_.Result(), kTransferOk);
  EXPECT_EQ(data_.Read("sub/target.bin"), "payload");
  // The log text is matched letter for letter, spelling included.
  EXPECT_TRUE(HasLine(socket_.Log(), "Info:FileWrited"));
}

TEST_F(HTTPSocketTest, TheOverrideFileReplacesHostAndPort) {
  TTestHttpServer server;
  server.SetHandler([](const std::string&) { return TTestResponse{200, "abc"}; });
  data_.Write(THTTPSocket::kOverrideFileName, "[override]\nenabled=true\nhost=127.0.0.1\nport=" +
                                                  std::to_string(server.Port()) + "\n");
  // Neither port 1 nor the host could answer, as names under .invalid do not resolve. Success
  // therefore proves that both values came from the override file.
  TNeedFile request = Request(1, "/cfg");
  request.Host = "soundlake.invalid";
  socket_.SetRequest(request);
  socket_.Execute("caption");
  EXPECT_EQ(socket_.Result(), kTransferOk);
  EXPECT_TRUE(HasLine(socket_.Log(), "Request[Host]:127.0.0.1"));
  EXPECT_TRUE(HasLine(socket_.Log(), "Request[Port]:" + std::to_string(server.Port())));
  // Disabled, it changes nothing: the invalid host is asked and fails.
  data_.Write(THTTPSocket::kOverrideFileName, "[override]\nenabled=false\nhost=127.0.0.1\n");
  // No new Startup or SetRequest: the override file is read again for each transfer, and the
  // request has kept its own host.
  socket_.Execute("caption");
  EXPECT_NE(socket_.Result(), kTransferOk);
  EXPECT_TRUE(HasLine(socket_.Log(), "Request[Host]:soundlake.invalid"));
}

TEST_F(HTTPSocketTest, ProgressReportsComeAtMostEveryHundredMilliseconds) {
  TTestHttpServer server;
  // 64 KiB in pieces of 2048 bytes makes 32 pieces. One report per piece would be well over the
  // bound checked below.
  TTestResponse slow{200, std::string(64 * 1024, 'p')};
  slow.ChunkSize = 2048;
  slow.ChunkPauseMs = 10;  // 32 pieces over about a third of a second
  server.SetHandler([&](const std::string&) { return slow; });
  socket_.SetRequest(Request(server.Port(), "/slow"));
  const auto start = std::chrono::steady_clock::now();
  socket_.Execute("caption");
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  EXPECT_EQ(socket_.Result(), kTransferOk);
  EXPECT_GE(progress_.workReports, 1);
  // The bound follows the time really taken, so a slow machine does not break the test. A transfer
  // of 320 ms may report 3 + 1 = 4 times, the extra one allowing for a report right at the start.
  EXPECT_LE(progress_.workReports, ms / 100 + 1);
  EXPECT_NE(std::find(progress_.events.begin(), progress_.events.end(), "Download Start."),
            progress_.events.end());
  EXPECT_NE(std::find(progress_.events.begin(), progress_.events.end(), "Download End."),
            progress_.events.end());
}

}  // namespace
}  // namespace hibiki

namespace hibiki {
namespace {

// https with a certificate the system does not trust: the transfer fails
// instead of reading the body (certificates are verified).
TEST_F(HTTPSocketTest, AnUntrustedCertificateIsRefused) {
  if (std::system("command -v openssl > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
  const std::string key = data_.File("key.pem"), cert = data_.File("cert.pem");
  // Makes a self-signed certificate, valid for one day, inside the test's folder. No authority
  // known to the system stands behind it.
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
      "' -out '" + cert + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  int port = 0;
  {
    testing::TSilentServer probe;  // a free port, closed again at once
    port = probe.Port();
  }
  const pid_t server = fork();
  if (server == 0) {
    const std::string accept = std::to_string(port);
    execlp("openssl", "openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert",
           cert.c_str(), "-key", key.c_str(), "-www", static_cast<char*>(nullptr));
    // Reached only when openssl could not be started. _exit ends the child at once, without
    // running the exit handlers it inherited from the test program.
    _exit(127);
  }
  ASSERT_GT(server, 0);
  // Until the server listens, attempts fail to connect: wait for it.
  TNeedFile request = Request(port, "/");
  // Switches the socket to https, and has to come before Execute.
  socket_.SetSecure(true);
  socket_.SetRequest(request);
  // At most 50 rounds with 100 ms between them, about five seconds of waiting. "onnect" matches
  // the word with a capital or a small c, and any other error text means the server was reached.
  for (int i = 0; i < 50; ++i) {
    socket_.Execute("caption");
    if (socket_.ErrorText().find("onnect") == std::string::npos) break;
    usleep(100000);
  }
  // Stopped and waited for before the checks, so that a failing check leaves no server running and
  // no zombie process.
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  EXPECT_EQ(socket_.Result(), kTransferSocketError);
  // The result code is not enough: a body cut short gives it too. The text has to show that the
  // certificate was the reason.
  EXPECT_NE(socket_.ErrorText().find("certificate"), std::string::npos) << socket_.ErrorText();
  EXPECT_TRUE(socket_.Body().empty());
  EXPECT_NE(LogFile().find("Terminal:Result=6"), std::string::npos);
}

}  // namespace
}  // namespace hibiki
