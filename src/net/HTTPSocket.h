// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer object: one HTTP GET at a time, synchronously on the UI thread,
// over libcurl's easy interface. Each transfer is tried up to three times,
// verified (size, checksum), reported to the download panel, and its log is
// appended to network.log when it failed (not for a 404).
//
// Override files beside the settings, read at the start of every transfer:
// NetworkOverride.ini ([override] enabled, host, port) and
// NetworkOverrideProxy.ini ([override] enabled, server, port). Without them no
// proxy is used, whatever the environment says.
//
// Redirects are never followed; only http and https are spoken, https with the
// system's certificates verified. A body larger than the size limit ends the
// transfer (result 1, not retried).

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

class ITransferProgress;

// One request, filled by the caller before each transfer.
struct TNeedFile {
  int32_t Port = 0;
  std::string Host;
  int32_t BufferSize = 0;  // socket buffer sizes in bytes
  std::string URL;         // request path, already escaped
  std::string UserAgent;
  int32_t Size = 0;      // expected body length; 0 = no test
  int32_t CheckSum = 0;  // expected body checksum; 0 = no test
  std::string Filename;  // file to write the body to; "" = keep it in memory
};

enum TTransferResult : int32_t {
  kTransferRunning = -1,
  kTransferOk = 0,
  kTransferFailed = 1,
  kTransferCheckSumMismatch = 2,
  kTransferEmptyBody = 3,
  kTransferTimeout = 4,
  kTransferNotFound = 5,
  kTransferSocketError = 6,
};

// The log file's local time stamp: YYYY/MM/DD-hh:mm:ss.
std::string TransferTimeStamp();

class THTTPSocket {
 public:
  static constexpr int kAttempts = 3;
  static constexpr int32_t kDefaultTimeoutSec = 5;
  static constexpr int64_t kProgressIntervalMs = 100;
  static constexpr const char* kLogFileName = "network.log";
  static constexpr const char* kOverrideFileName = "NetworkOverride.ini";
  static constexpr const char* kProxyFileName = "NetworkOverrideProxy.ini";
  static constexpr const char* kUndefinedErrorText = "未定義エラー";
  static constexpr const char* kEmptyBodyText = "実ファイル転送に失敗しました。";
  static constexpr const char* kTooLargeText = "Body larger than the size limit";

  THTTPSocket();
  ~THTTPSocket();
  THTTPSocket(const THTTPSocket&) = delete;
  THTTPSocket& operator=(const THTTPSocket&) = delete;

  // logFolder holds network.log, overrideFolder the two override files (both
  // with a trailing separator); timeout 0 counts as 5 seconds.
  void Startup(const std::string& logFolder, const std::string& overrideFolder, int32_t timeoutSec,
               ITransferProgress* progress);
  void SetProgress(ITransferProgress* progress) { progress_ = progress; }
  void SetTimeoutSec(int32_t timeoutSec);
  // https instead of http for every request.
  void SetSecure(bool secure) { secure_ = secure; }
  // The largest body accepted, in bytes.
  void SetMaxBodyBytes(int64_t bytes) { maxBodyBytes_ = bytes; }
  int64_t MaxBodyBytes() const { return maxBodyBytes_; }

  void SetRequest(const TNeedFile& request) { request_ = request; }
  // Runs the transfer; afterwards Result, Body and ErrorText tell the outcome.
  void Execute(const std::string& caption);

  int32_t Result() const { return result_; }
  const std::string& ErrorText() const { return errorText_; }
  const std::vector<uint8_t>& Body() const { return body_; }
  const std::vector<std::string>& Log() const { return log_; }
  // Attempts made by the last transfer.
  int Attempts() const { return attempts_; }

  // Appends lines and an empty line to network.log (refused names use it too).
  void AppendToLogFile(const std::vector<std::string>& lines) const;
  const std::string& LogFolder() const { return logFolder_; }

 private:
  struct Attempt;
  void RunAttempt(const std::string& host, int32_t port, const std::string& proxy,
                  int32_t proxyPort);
  void Verify();
  void Progress(bool setText, bool setPosition, int64_t position, int64_t maximum,
                const std::string& text);
  void AddLog(const std::string& line) { log_.push_back(line); }

  std::string logFolder_;
  std::string overrideFolder_;
  int32_t timeoutSec_ = kDefaultTimeoutSec;
  ITransferProgress* progress_ = nullptr;
  bool secure_ = false;
  int64_t maxBodyBytes_ = int64_t{64} << 20;
  TNeedFile request_;
  std::vector<std::string> log_;
  std::vector<uint8_t> body_;
  int64_t announced_ = 0;
  int64_t lastReportMs_ = 0;
  int32_t result_ = kTransferOk;
  std::string errorText_;
  int attempts_ = 0;
  bool retry_ = false;
};

}  // namespace hibiki
