// SPDX-License-Identifier: GPL-3.0-or-later
#include "JackServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a private jackd child process and records audio from it. The server must be up before a
// JackCapture is constructed, because its client finds the server through the environment set
// here. JACK then calls Process with each block, which fills data_ and publishes the frame count
// that AsPcm16 reads. ConnectFrom can succeed only once the playing client has registered its
// output ports.
extern char** environ;

namespace hibiki::audiotest {

JackServer::JackServer(unsigned rate, unsigned period) {
  // Process id plus counter keeps names distinct between test processes and between servers of one
  // process.
  static std::atomic<int> counter{0};
  name_ = "hibiki-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
  const std::string r = std::to_string(rate);
  const std::string p = std::to_string(period);
  // Synchronous mode: a cycle waits for every client, so a loaded test machine
  // stretches time instead of dropping audio. Few ports keep the server's shared
  // memory small (about a third of the default), which matters where /dev/shm is.
  std::vector<std::string> args = {"jackd",  "--no-realtime",
                                   "--sync", "-t",
                                   "5000",   "--port-max",
                                   "32",     "-n",
                                   name_,    "-d",
                                   "dummy",  "-r",
                                   r,        "-p",
                                   p,        "-C",
                                   "0",      "-P",
                                   "2"};
  // These pointers refer into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  logPath_ = (std::filesystem::temp_directory_path() / (name_ + ".log")).string();
  posix_spawn_file_actions_addopen(&actions, 1, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // File actions run in order, so descriptor 1 is already the log when 2 is duplicated from it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int rc = posix_spawnp(&pid_, "jackd", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A pid_ of -1 makes Stop and Alive return without touching a process.
  if (rc != 0) {
    pid_ = -1;
    return;
  }
  // Ready once a client can connect.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // On timeout ready_ stays false but pid_ is kept, so the destructor still ends the child.
  while (std::chrono::steady_clock::now() < deadline) {
    jack_status_t status{};
    if (jack_client_t* c = jack_client_open("probe", JackNoStartServer, &status)) {
      jack_client_close(c);
      ready_ = true;
      return;
    }
    int wstatus = 0;
    // An early exit is reaped here; pid_ is cleared because the system may reuse the number.
    if (waitpid(pid_, &wstatus, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool JackServer::Alive() {
  if (pid_ <= 0) return false;
  int wstatus = 0;
  if (waitpid(pid_, &wstatus, WNOHANG) != pid_) return true;
  pid_ = -1;
  return false;
}

std::string JackServer::Log() const {
  std::ifstream in(logPath_);
  std::ostringstream text;
  text << "jackd said:\n" << in.rdbuf();
  return text.str();
}

JackServer::~JackServer() {
  Stop(SIGTERM);
  std::error_code ec;
  if (!logPath_.empty()) std::filesystem::remove(logPath_, ec);
}

void JackServer::Stop(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  int wstatus = 0;
  // 100 polls of 50 ms give the server about five seconds before SIGKILL and a blocking wait.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, &wstatus, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &wstatus, 0);
  pid_ = -1;
}

JackCapture::JackCapture(size_t capacityFrames)
    : data_(2 * capacityFrames), capacity_(capacityFrames) {
  jack_status_t status{};
  client_ = jack_client_open("capture", JackNoStartServer, &status);
  if (!client_) return;
  in_[0] = jack_port_register(client_, "in_L", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  in_[1] = jack_port_register(client_, "in_R", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  // Callback and ports must be in place before jack_activate, after which Process may run at any
  // time.
  jack_set_process_callback(client_, &Process, this);
  if (!in_[0] || !in_[1] || jack_activate(client_) != 0) {
    jack_client_close(client_);
    client_ = nullptr;
  }
}

JackCapture::~JackCapture() {
  if (client_) {
    // Ends the callbacks before data_ is destroyed.
    jack_deactivate(client_);
    jack_client_close(client_);
  }
}

int JackCapture::Process(jack_nframes_t n, void* self) {
  auto* me = static_cast<JackCapture*>(self);
  const auto* l = static_cast<const float*>(jack_port_get_buffer(me->in_[0], n));
  const auto* r = static_cast<const float*>(jack_port_get_buffer(me->in_[1], n));
  // Only Process writes frames_, so a relaxed load is enough; the release store below pairs with
  // the acquire in AsPcm16, making the samples visible before their count.
  size_t at = me->frames_.load(std::memory_order_relaxed);
  // Once the buffer is full, further frames are dropped and the count stays at capacity_.
  for (jack_nframes_t i = 0; i < n && at < me->capacity_; ++i, ++at) {
    me->data_[2 * at] = l[i];
    me->data_[2 * at + 1] = r[i];
  }
  me->frames_.store(at, std::memory_order_release);
  return 0;
}

bool JackCapture::ConnectFrom(const std::string& clientPrefix) {
  if (!client_) return false;
  const char** ports = jack_get_ports(client_, ("^" + clientPrefix).c_str(),
                                      JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
  if (!ports) return false;
  // The port list ends with a null pointer, so a single match fails here. The first two matches
  // become left and right.
  bool ok = ports[0] && ports[1];
  if (ok) {
    ok = jack_connect(client_, ports[0], jack_port_name(in_[0])) == 0 &&
         jack_connect(client_, ports[1], jack_port_name(in_[1])) == 0;
  }
  jack_free(ports);
  return ok;
}

std::vector<int16_t> JackCapture::AsPcm16() const {
  const size_t n = frames_.load(std::memory_order_acquire);
  std::vector<int16_t> out(2 * n);
  // 0.5 becomes 16384, while 1.0 scales to 32768 and is clamped to 32767 before the cast.
  for (size_t i = 0; i < 2 * n; ++i)
    out[i] =
        static_cast<int16_t>(std::lround(std::clamp(data_[i] * 32768.0f, -32768.0f, 32767.0f)));
  return out;
}

}  // namespace hibiki::audiotest
