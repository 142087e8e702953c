// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hibiki-cli run as a user runs it, with the stand-in Kagura library in the
// plugin folder: the fixture, stand-in songs and WAV measurements shared by the
// command-line tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cli_test {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string output;  // standard output and error (only standard output for RunApart)
  std::string errors;  // standard error, for RunApart
};

struct Wav {
  bool valid = false;
  uint32_t rate = 0;
  std::vector<int16_t> left;
  std::vector<int16_t> right;
};

inline uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A 16-bit stereo PCM WAV file: the 44-byte header the renderer writes, the
// data chunk sized to match, and nothing but an INFO list after it.
inline Wav ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav w;
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0 || std::memcmp(b.data() + 36, "data", 4) != 0)
    return w;
  const uint32_t data = Get32(b, 40);
  if (Get32(b, 4) != b.size() - 8 || data > b.size() - 44) return w;
  const size_t after = 44 + data + (data & 1);
  if (after != b.size() &&
      (after + 12 > b.size() || std::memcmp(b.data() + after, "LIST", 4) != 0 ||
       std::memcmp(b.data() + after + 8, "INFO", 4) != 0))
    return w;
  if ((b[22] | b[23] << 8) != 2 || (b[34] | b[35] << 8) != 16) return w;
  w.rate = Get32(b, 24);
  for (size_t i = 44; i + 3 < 44 + data; i += 4) {
    w.left.push_back(static_cast<int16_t>(b[i] | b[i + 1] << 8));
    w.right.push_back(static_cast<int16_t>(b[i + 2] | b[i + 3] << 8));
  }
  w.valid = true;
  return w;
}

// Index of the first and one past the last sample above the level.
inline std::pair<size_t, size_t> AudibleSpan(const std::vector<int16_t>& s, int level = 5) {
  size_t first = s.size(), last = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) > level) {
      first = std::min(first, i);
      last = i + 1;
    }
  }
  return {first, last};
}

inline int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// Frequency from rising zero crossings over [from, to).
inline double Frequency(const std::vector<int16_t>& s, size_t from, size_t to, uint32_t rate) {
  int crossings = 0;
  size_t firstCross = 0, lastCross = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (crossings == 0) firstCross = i;
      lastCross = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(lastCross - firstCross);
}

class CliTest : public ::testing::Test {
 public:
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hibiki-cli-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "home");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // An MDX-shaped song whose body carries the stand-in's parameters; the title
  // is code-page-932 text.
  std::string Song(const std::string& name, const std::string& params,
                   const std::string& title = "Test song") {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out << title << "\r\n\x1a" << '\0' << "testsong " << params << '\0' << "end";
    return path.string();
  }

  // Runs the test build of the command over the stand-in library, or another
  // command with another HIBIKI_PLUGIN_DIR.
  RunResult Run(const std::string& arguments, const std::string& cli = HIBIKI_CLI,
                const std::string& pluginDir = HIBIKI_TEST_PLUGIN_DIR,
                const std::string& errorsTo = "&1") {
    const std::string command = (cwd_.empty() ? std::string() : "cd '" + cwd_.string() + "' && ") +
                                "LC_ALL= LC_MESSAGES= LANG='" + locale_ + "' HIBIKI_PLUGIN_DIR='" +
                                pluginDir + "' '" + cli + "' --home '" + (dir_ / "home").string() +
                                "' " + arguments + " 2>" + errorsTo;
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
  }

  // The same with standard output and standard error apart.
  RunResult RunApart(const std::string& arguments, const std::string& cli = HIBIKI_CLI) {
    const fs::path errors = dir_ / "stderr.txt";
    RunResult r = Run(arguments, cli, HIBIKI_TEST_PLUGIN_DIR, "'" + errors.string() + "'");
    std::ifstream in(errors, std::ios::binary);
    r.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
  }

  fs::path dir_;
  fs::path cwd_;  // the folder the command runs in, when set
  // The command's locale: its messages are read in English unless a test says otherwise.
  std::string locale_ = "en_US.UTF-8";
};

// The names in a folder, sorted.
inline std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One loop is 31250 source frames (0.5 s at 62500 Hz); one 250 Hz square channel.
inline constexpr const char* kLoopingSong =
    "loop=31250 end=0 fade=6250 signal=0 value=0 channels=1";

}  // namespace cli_test
