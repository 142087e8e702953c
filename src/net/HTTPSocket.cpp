// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/HTTPSocket.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

#include "net/NetworkOverride.h"
#include "net/Szip.h"
#include "net/TransferProgress.h"
#include "util/SystemLibrary.h"
#include "util/TermLog.h"

namespace hibiki {
namespace {

// Runs one HTTP GET through libcurl, retrying, checking and logging it. Execute resolves the
// overrides and calls RunAttempt until retry_ stays false or the attempts run out. RunAttempt sets
// up a fresh handle whose callbacks share one Attempt on the stack, and they collect the body and
// report progress while curl_easy_perform blocks. A successful response then goes through Verify,
// which alone sets kTransferOk. The log gathers the lines of all attempts and reaches the disk
// only after a failure other than not found.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string Hex8(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// libcurl is loaded and initialised by the first transfer: a command that never
// goes online does not load it (nor the TLS libraries it brings).
// clang-format off
#define HIBIKI_CURL_ENTRIES(X) \
  X(curl_global_init) \
  X(curl_easy_init) \
  X(curl_easy_setopt) \
  X(curl_easy_perform) \
  X(curl_easy_cleanup) \
  X(curl_easy_getinfo) \
  X(curl_easy_strerror) \
  X(curl_slist_append) \
  X(curl_slist_free_all)
// clang-format on

struct TCurlLibrary {
  // The one entry list declares the function pointers here and binds them in LoadCurl, so a
  // libcurl function used below must be added to the list.
  HIBIKI_CURL_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

// The library, initialised; nullptr when it cannot be loaded.
const TCurlLibrary* LoadCurl() {
  // The static is initialised once, so a failed load is remembered too: it is logged once and
  // later calls get nullptr without another try.
  static const auto loaded = [] {
    auto l = LoadSystemLibrary<TCurlLibrary>(
        HIBIKI_SONAME_CURL, [](SystemLibrary& lib, TCurlLibrary& t) {
          return HIBIKI_CURL_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
        });
    if (l.table) {
      l.table->curl_global_init(CURL_GLOBAL_DEFAULT);
    } else {
      TermLog("libcurl", l.Error());
    }
    return l;
  }();
  return loaded.Get();
}

// The data libcurl hands over is not null-terminated, so the size decides where the line ends.
std::string TrimLine(const char* data, size_t size) {
  std::string line(data, size);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

// "host:port" as it stands in a URL (an IPv6 address in brackets).
std::string Authority(const std::string& host, int32_t port) {
  // The port is passed separately, so a colon in the host marks an IPv6 address: "::1" and 8080
  // become "[::1]:8080". front() is reached only when a colon was found, never on an empty string.
  const bool v6 = host.find(':') != std::string::npos && host.front() != '[';
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

std::string TransferTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];  // wide enough for every value the fields can hold
  // tm_year counts from 1900 and tm_mon from 0.
  std::snprintf(text, sizeof text, "%04d/%02d/%02d-%02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// What the callbacks of one GET share.
struct THTTPSocket::Attempt {
  THTTPSocket* socket = nullptr;
  CURL* curl = nullptr;
  // Collected here and moved to the socket's body_ only after a 2xx response arrived completely.
  std::vector<uint8_t> body;
  std::string statusLine;
  long httpCode = 0;
  // Set once the connection is ready for the request, so that OnClose logs no disconnection for a
  // socket that never got that far.
  bool connected = false;
  bool workBegun = false;
  bool tooLarge = false;
  int32_t bufferSize = 0;

  bool Success() const { return httpCode >= 200 && httpCode < 300; }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& a = *static_cast<Attempt*>(user);
    const size_t n = size * count;
    const std::string line = TrimLine(data, n);
    // libcurl calls this once per header line. A status line starts a new header block, and one
    // transfer can bring several (an interim 100 before the final 200), so the last one wins.
    if (line.rfind("HTTP/", 0) == 0) {
      a.statusLine = line;
      a.workBegun = false;
      a.socket->AddLog("Info:" + line);
      a.socket->Progress(true, false, 0, 0, line);
    } else if (line.empty()) {
      // The empty line ends a header block, and only then is the code read. Until that happens
      // httpCode is 0 and Success is false.
      LoadCurl()->curl_easy_getinfo(a.curl, CURLINFO_RESPONSE_CODE, &a.httpCode);
      if (a.Success()) {
        curl_off_t length = -1;
        LoadCurl()->curl_easy_getinfo(a.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // libcurl gives -1 when the server sent no length. That becomes 0, which OnBody takes as
        // total unknown.
        a.socket->announced_ = length > 0 ? length : 0;
        a.workBegun = true;
        a.socket->AddLog("Info:WorkBegin(" + std::to_string(a.socket->announced_) + "byte)");
        a.socket->Progress(true, true, 0, a.socket->announced_, "Download Start.");
      }
    }
    return n;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& a = *static_cast<Attempt*>(user);
    const size_t n = size * count;
    if (!a.Success()) return n;  // the text of an error page is not kept
    // Tested before the insert, so body never grows past the limit, even when no length was
    // announced. With a limit of 100 and 90 bytes held, a block of 11 ends the transfer.
    if (static_cast<int64_t>(a.body.size() + n) > a.socket->maxBodyBytes_) {
      // Returning 0 shows up in RunAttempt only as a general write error, so this flag is what
      // tells an oversized body from other failures.
      a.tooLarge = true;
      return 0;  // ends the transfer
    }
    a.body.insert(a.body.end(), data, data + n);
    const int64_t now = NowMs();
    // At most one report per interval, so that many small blocks do not flood the panel. 50 of 200
    // bytes reads "50/200 bytes.(25.00per)".
    if (now - a.socket->lastReportMs_ > kProgressIntervalMs) {
      a.socket->lastReportMs_ = now;
      const int64_t p = static_cast<int64_t>(a.body.size());
      const int64_t total = a.socket->announced_;
      char text[96];
      if (total > 0)
        std::snprintf(text, sizeof text, "%lld/%lld bytes.(%2.2fper)", static_cast<long long>(p),
                      static_cast<long long>(total), static_cast<double>(p) / total * 100.0);
      else
        std::snprintf(text, sizeof text, "%lld bytes.", static_cast<long long>(p));
      a.socket->Progress(true, true, p, total, std::string("Download...") + text);
    }
    return n;
  }

  // libcurl calls this when the connection is established, just before it sends the request. Any
  // other return value would abort the transfer.
  static int OnConnected(void* user, char*, char*, int, int) {
    auto& a = *static_cast<Attempt*>(user);
    a.connected = true;
    a.socket->AddLog("Info:Connected.");
    return CURL_PREREQFUNC_OK;
  }

  // Replaces libcurl's own closing of the socket, so the descriptor must be closed here. It can
  // run as late as curl_easy_cleanup.
  static int OnClose(void* user, curl_socket_t fd) {
    auto& a = *static_cast<Attempt*>(user);
    if (a.connected) a.socket->AddLog("Info:Disconnected.");
    a.connected = false;
    return close(fd);
  }

  // Runs after the socket is created and before it connects. A buffer size of 0 keeps the system's
  // defaults, and a refused setsockopt does not stop the transfer.
  static int OnSocket(void* user, curl_socket_t fd, curlsocktype) {
    auto& a = *static_cast<Attempt*>(user);
    if (a.bufferSize > 0) {
      const int value = a.bufferSize;
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &value, sizeof value);
      setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &value, sizeof value);
    }
    return CURL_SOCKOPT_OK;
  }
};

THTTPSocket::THTTPSocket() = default;
THTTPSocket::~THTTPSocket() = default;

// The progress pointer is kept, not owned: it must stay valid until it is replaced.
void THTTPSocket::Startup(const std::string& logFolder, const std::string& overrideFolder,
                          int32_t timeoutSec, ITransferProgress* progress) {
  logFolder_ = logFolder;
  overrideFolder_ = overrideFolder;
  log_.clear();
  SetTimeoutSec(timeoutSec);
  progress_ = progress;
}

void THTTPSocket::SetTimeoutSec(int32_t timeoutSec) {
  timeoutSec_ = timeoutSec <= 0 ? kDefaultTimeoutSec : timeoutSec;
}

void THTTPSocket::Progress(bool setText, bool setPosition, int64_t position, int64_t maximum,
                           const std::string& text) {
  if (progress_ != nullptr)
    progress_->OnTransferProgress(setText, setPosition, position, maximum, text);
}

// Blocks until the last attempt is over. The log is cleared here and not per attempt, so a
// failure's log shows every try.
void THTTPSocket::Execute(const std::string& caption) {
  body_.clear();
  log_.clear();
  attempts_ = 0;
  AddLog("StartProcess:" + TransferTimeStamp());
  const TNetworkOverride over = ReadNetworkOverride(overrideFolder_ + kOverrideFileName);
  const TNetworkProxy proxy = ReadNetworkProxy(overrideFolder_ + kProxyFileName);
  std::string host = request_.Host;
  int32_t port = request_.Port;
  // The override replaces host and port for this transfer only; request_ keeps the caller's
  // values.
  if (over.Enabled) {
    host = over.Host;
    port = over.Port;
  }
  // Start and end are reported once around all attempts, not for each of them.
  if (progress_ != nullptr) progress_->OnTransferStart(caption);
  while (attempts_ < kAttempts) {
    ++attempts_;
    RunAttempt(host, port, proxy.Enabled ? proxy.Server : std::string(),
               proxy.Enabled ? proxy.Port : 0);
    // RunAttempt decides this anew each time. Success, a 404, an oversized body and a failed check
    // of a non-empty body all end the loop.
    if (!retry_) break;
  }
  if (progress_ != nullptr) progress_->OnTransferEnd();
  if (result_ == kTransferOk) return;
  char terminal[64];
  std::snprintf(terminal, sizeof terminal, "Result=%d,Code=%d", result_, 0);
  AddLog(std::string("Terminal:") + terminal + (errorText_.empty() ? "" : ",[" + errorText_ + "]"));
  AddLog("EndProcess:" + TransferTimeStamp());
  if (result_ != kTransferNotFound) AppendToLogFile(log_);
}

void THTTPSocket::RunAttempt(const std::string& host, int32_t port, const std::string& proxy,
                             int32_t proxyPort) {
  AddLog("Request[Host]:" + host);
  AddLog("Request[Port]:" + std::to_string(port));
  AddLog("Request[URL]:" + request_.URL);
  AddLog("Request[UserAgent]:" + request_.UserAgent);
  AddLog("Request[WriteFileSize]:" + std::to_string(request_.Size));
  AddLog("Request[WriteFileCheckSum]:" + Hex8(static_cast<uint32_t>(request_.CheckSum)));
  AddLog("Request[WriteFilename]:" +
         (request_.Filename.empty() ? std::string("MemoryReserve") : request_.Filename));
  // Every attempt starts from clean state, so an earlier try's error text or announced length
  // cannot leak into this one.
  result_ = kTransferRunning;
  errorText_.clear();
  lastReportMs_ = 0;
  announced_ = 0;
  retry_ = false;

  Attempt a;
  a.socket = this;
  a.bufferSize = request_.BufferSize;
  const TCurlLibrary* curl = LoadCurl();
  a.curl = curl != nullptr ? curl->curl_easy_init() : nullptr;
  if (a.curl == nullptr || host.empty() || port <= 0 || port > 65535) {
    // The handle may exist although the host or port is unusable, and this early return has to
    // free it.
    if (a.curl != nullptr) curl->curl_easy_cleanup(a.curl);
    result_ = kTransferFailed;
    errorText_ = kUndefinedErrorText;
    retry_ = false;
    return;
  }
  CURL* c = a.curl;
  // libcurl writes into this buffer while the handle is in use, so it must live until the handle
  // is cleaned up.
  char error[CURL_ERROR_SIZE] = {0};
  const std::string authority = Authority(host, port);
  const std::string path =
      request_.URL.empty() || request_.URL[0] != '/' ? "/" + request_.URL : request_.URL;
  const std::string url = std::string(secure_ ? "https://" : "http://") + authority + path;
  // Set explicitly so that the port is always named; libcurl itself leaves out a scheme's default
  // port. With an override this is the overriding host.
  curl_slist* headers = curl->curl_slist_append(nullptr, ("Host: " + authority).c_str());
  curl->curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl->curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl->curl_easy_setopt(c, CURLOPT_USERAGENT, request_.UserAgent.c_str());
  curl->curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl->curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  curl->curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Size and CheckSum are therefore tested against the bytes on the wire, with no decompression in
  // between.
  curl->curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, nullptr);  // the body as it was sent
  curl->curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl->curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSec_) * 1000L);
  // The read timeout: no byte for the whole timeout ends the transfer.
  curl->curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Together with the connect timeout this limits waiting, not total time: a slow body that keeps
  // arriving may take longer than timeoutSec_.
  curl->curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeoutSec_));
  // Refuses a body whose announced length is over the limit; OnBody counts the bytes when no
  // length is given.
  curl->curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
  curl->curl_easy_setopt(c, CURLOPT_BUFFERSIZE,
                         std::clamp<long>(request_.BufferSize, 1024L, CURL_MAX_READ_SIZE));
  // An empty string, unlike leaving the option unset, also switches off proxies named in the
  // environment. libcurl copies string options, so the temporary may go.
  curl->curl_easy_setopt(c, CURLOPT_PROXY,
                         proxy.empty() ? "" : (proxy + ":" + std::to_string(proxyPort)).c_str());
  curl->curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Attempt::OnHeader);
  curl->curl_easy_setopt(c, CURLOPT_HEADERDATA, &a);
  curl->curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Attempt::OnBody);
  curl->curl_easy_setopt(c, CURLOPT_WRITEDATA, &a);
  curl->curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, &Attempt::OnConnected);
  curl->curl_easy_setopt(c, CURLOPT_PREREQDATA, &a);
  curl->curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Attempt::OnClose);
  curl->curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &a);
  curl->curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &Attempt::OnSocket);
  curl->curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &a);

  // An HTTP error status still returns CURLE_OK here, so the status code has to be looked at
  // separately.
  const CURLcode rc = curl->curl_easy_perform(c);
  if (a.workBegun) {
    AddLog("Info:WorkEnd");
    Progress(true, true, 0, 0, "Download End.");
  }
  // Must come before the headers are freed and while a exists, since closing the connection calls
  // OnClose with it.
  curl->curl_easy_cleanup(c);  // disconnects
  curl->curl_slist_free_all(headers);
  const std::string message =
      error[0] != 0 ? std::string(error) : std::string(curl->curl_easy_strerror(rc));

  if (rc == CURLE_OK && a.Success()) {
    body_ = std::move(a.body);
    Verify();
    // Overrides whatever Verify decided: without an expected size it accepts an empty body, but an
    // empty body is a failure here and worth another try.
    if (body_.empty()) {
      result_ = kTransferEmptyBody;
      errorText_ = kEmptyBodyText;
      retry_ = true;
    }
    return;
  }
  body_.clear();
  if (a.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    result_ = kTransferFailed;
    errorText_ = kTooLargeText;
    return;  // not retried: the same body would come again
  }
  // Anything outside 2xx ends here, redirects included, since they are not followed.
  if (rc == CURLE_OK) {
    // An HTTP status error.
    errorText_ = a.statusLine.empty() ? "HTTP " + std::to_string(a.httpCode) : a.statusLine;
    if (errorText_.find("404") != std::string::npos) {
      result_ = kTransferNotFound;
      return;
    }
    result_ = kTransferFailed;
    retry_ = true;
    return;
  }
  // From here on libcurl itself failed, and every such error is retried.
  retry_ = true;
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
      result_ = kTransferTimeout;
      errorText_ = message;
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      result_ = kTransferSocketError;
      errorText_ = message;
      break;
    default:
      // The caller gets only the general text, so libcurl's own message is kept in the log.
      AddLog("Error:" + message);
      result_ = kTransferFailed;
      errorText_ = kUndefinedErrorText;
      break;
  }
}

// Tests size, then checksum, then writes the file, so a body that fails a test never replaces the
// file. body_ keeps its bytes after a failure: callers must look at Result first.
void THTTPSocket::Verify() {
  if (body_.empty()) AddLog("Error:FileSizeMismatch");
  if (request_.Size != 0 && static_cast<size_t>(request_.Size) != body_.size()) {
    AddLog("Error:FileSizeMismatch");
    result_ = kTransferFailed;
    return;
  }
  AddLog("Info:Transferred");
  const uint32_t sum = BodyChecksum(body_.data(), body_.size());
  AddLog("Info:CheckSum(" + Hex8(sum) + ")");
  // The cast keeps the bits, so an expected checksum stored as -1 matches FFFFFFFF.
  if (request_.CheckSum != 0 && static_cast<uint32_t>(request_.CheckSum) != sum) {
    AddLog("Info:CheckSumMismatch");
    result_ = kTransferCheckSumMismatch;
    return;
  }
  if (!request_.Filename.empty()) {
    if (!WriteFileReplacing(request_.Filename, body_)) {
      result_ = kTransferFailed;
      errorText_ = kUndefinedErrorText;
      return;
    }
    AddLog("Info:FileWrited");
  } else {
    AddLog("Info:FileMemoryMapped");
  }
  result_ = kTransferOk;
}

void THTTPSocket::AppendToLogFile(const std::vector<std::string>& lines) const {
  if (logFolder_.empty()) return;
  std::error_code ec;
  // The error code only prevents an exception; if the folder cannot be made, the open below fails
  // and the lines are dropped.
  std::filesystem::create_directories(logFolder_, ec);
  std::ofstream out(logFolder_ + kLogFileName, std::ios::binary | std::ios::app);
  if (!out) return;
  for (const std::string& line : lines) out << line << '\n';
  out << '\n';
}

}  // namespace hibiki
