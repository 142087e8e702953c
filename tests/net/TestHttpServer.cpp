// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hibiki::testing {
namespace {

// Runs a loopback HTTP server for tests, plus a socket that listens without answering. A
// background thread polls the listening socket and handles one connection at a time: it reads the
// request head, records it, asks the handler, falls back to a file from the folder, sends the
// reply and closes. The test's thread and the server thread share the handler and the request list
// under mutex_, while the atomic stop_ ends the loop. Port 0 lets the kernel pick a free port,
// which getsockname then reads back.
int ListenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(fd, 16);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

std::string Decode(const std::string& path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    // An escape needs two characters after the percent sign, so "%20" becomes a space but a
    // trailing "%2" is copied unchanged.
    if (path[i] == '%' && i + 2 < path.size()) {
      out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

// Matches a name at the start of a line, with exact case. The 4 added to its length covers the
// line break before it and the colon and space after it: for "Host" the value starts 8 characters
// past the match.
std::string Header(const std::string& request, const std::string& name) {
  const size_t at = request.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const size_t start = at + name.size() + 4;
  return request.substr(start, request.find("\r\n", start) - start);
}

void SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error; otherwise SIGPIPE could end the test process.
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

TTestHttpServer::TTestHttpServer(std::string folder) : folder_(std::move(folder)) {
  listen_ = ListenOnLoopback(port_);
  // Starts last, because Serve uses listen_ at once.
  thread_ = std::thread([this] { Serve(); });
}

TTestHttpServer::~TTestHttpServer() {
  stop_ = true;
  // Joining before the close keeps the descriptor valid while Serve may still poll it.
  thread_.join();
  close(listen_);
}

void TTestHttpServer::SetHandler(Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<TTestRequest> TTestHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> TTestHttpServer::Paths() const {
  std::vector<std::string> paths;
  // Works on the copy from Requests(), which takes the lock itself; locking here as well would
  // deadlock, as std::mutex is not recursive.
  for (const TTestRequest& r : Requests()) paths.push_back(r.Path);
  return paths;
}

void TTestHttpServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

void TTestHttpServer::Serve() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The 50 ms timeout lets an idle loop notice stop_.
    if (poll(&p, 1, 50) <= 0) continue;
    const int fd = accept(listen_, nullptr, nullptr);
    if (fd < 0) continue;
    Answer(fd);
    close(fd);
  }
}

void TTestHttpServer::Answer(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // A client that sends nothing for two seconds is dropped without being recorded.
    if (poll(&p, 1, 2000) <= 0) return;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const size_t space = request.find(' ');
  // The target lies between the first two spaces: "GET /a HTTP/1.1" gives "/a".
  const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({path, Header(request, "User-Agent"), Header(request, "Host")});
    // The handler is copied so that it runs outside the lock; it may then be slow or call
    // Requests() without blocking on mutex_.
    handler = handler_;
  }
  std::optional<TTestResponse> response = handler ? handler(path) : std::nullopt;
  if (!response) {
    response = TTestResponse{};
    const std::string local = Decode(path);
    std::ifstream in(folder_ + local, std::ios::binary);
    if (folder_.empty() || local.find("..") != std::string::npos || !in) {
      response->Status = 404;
      response->Body = "not found";
    } else {
      response->Body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  std::string head =
      "HTTP/1.1 " + std::to_string(response->Status) + " " + Reason(response->Status) +
      "\r\nContent-Length: " + std::to_string(response->Body.size() + response->CutShortBy) +
      "\r\nConnection: close\r\n";
  for (const std::string& h : response->ExtraHeaders) head += h + "\r\n";
  head += "\r\n";
  SendAll(fd, head.data(), head.size());
  // A size of 0 means one piece. With an empty body the step is 0 too, but the loop below does not
  // run. Ten bytes in pieces of 4 go out as 4, 4 and 2.
  const size_t chunk = response->ChunkSize == 0 ? response->Body.size() : response->ChunkSize;
  for (size_t at = 0; at < response->Body.size(); at += chunk) {
    SendAll(fd, response->Body.data() + at, std::min(chunk, response->Body.size() - at));
    if (response->ChunkPauseMs > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(response->ChunkPauseMs));
  }
  shutdown(fd, SHUT_WR);
}

// The kernel completes connections up to the backlog without accept, so a client connects and then
// waits in vain.
TSilentServer::TSilentServer() { listen_ = ListenOnLoopback(port_); }
TSilentServer::~TSilentServer() { close(listen_); }

}  // namespace hibiki::testing
