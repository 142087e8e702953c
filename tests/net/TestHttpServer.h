// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the online tests: real sockets, one
// connection at a time on a thread of its own. It serves the files of a folder
// (percent-decoded request paths) and answers 404 for anything else; a handler
// may answer a path first (status, body, a body cut short, or silence).

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hibiki::testing {

struct TTestResponse {
  TTestResponse() = default;
  TTestResponse(int status, std::string body, size_t cutShortBy = 0)
      : Status(status), Body(std::move(body)), CutShortBy(cutShortBy) {}

  int Status = 200;
  std::string Body;
  // Content-Length announces this many more bytes than are sent, then the
  // connection closes.
  size_t CutShortBy = 0;
  // Sends the body in pieces of this size with a pause between them (0: at once).
  size_t ChunkSize = 0;
  int ChunkPauseMs = 0;
  std::vector<std::string> ExtraHeaders;
};

struct TTestRequest {
  std::string Path;  // the request target as sent
  std::string UserAgent;
  std::string Host;
};

class TTestHttpServer {
 public:
  using Handler = std::function<std::optional<TTestResponse>(const std::string& path)>;

  explicit TTestHttpServer(std::string folder = {});
  ~TTestHttpServer();
  TTestHttpServer(const TTestHttpServer&) = delete;
  TTestHttpServer& operator=(const TTestHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  void SetHandler(Handler handler);
  std::vector<TTestRequest> Requests() const;
  // Request paths only.
  std::vector<std::string> Paths() const;
  void ClearRequests();

 private:
  void Serve();
  void Answer(int fd);

  std::string folder_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<TTestRequest> requests_;
  std::thread thread_;
};

// A port that accepts connections and never answers them.
class TSilentServer {
 public:
  TSilentServer();
  ~TSilentServer();
  int Port() const { return port_; }

 private:
  int listen_ = -1;
  int port_ = 0;
};

}  // namespace hibiki::testing
