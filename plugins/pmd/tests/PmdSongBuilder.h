// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds small PMD songs for tests: part data by part letter, one FM voice and
// the string table (sample file names, title, composer, arranger, memos).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hibiki::pmd::testing {

class SongBuilder {
 public:
  // Part 0..10 = A..K.
  SongBuilder& Part(int part, std::vector<uint8_t> data) {
    parts_[static_cast<size_t>(part)] = std::move(data);
    return *this;
  }
  SongBuilder& RhythmPattern(std::vector<uint8_t> data) {
    patterns_.push_back(std::move(data));
    return *this;
  }
  // strings: PPZ, PPS, PCM, title, composer, arranger, memos...
  SongBuilder& Strings(std::vector<std::string> strings) {
    strings_ = std::move(strings);
    return *this;
  }

  // A plain sine voice (algorithm 7, every operator a carrier at multiple 1).
  static std::array<uint8_t, 25> SineVoice() {
    std::array<uint8_t, 25> v{};
    for (int s = 0; s < 4; ++s) {
      v[static_cast<size_t>(s)] = 0x01;                  // DT 0, MUL 1
      v[static_cast<size_t>(4 + s)] = s == 0 ? 0 : 127;  // only S1 heard
      v[static_cast<size_t>(8 + s)] = 0x1F;              // AR 31
      v[static_cast<size_t>(20 + s)] = 0x0F;             // SL 0, RR 15
    }
    v[24] = 0x07;
    return v;
  }

  std::vector<uint8_t> Build() const {
    // Body offsets (pointers count from file offset 1).
    std::vector<uint8_t> body(26, 0);
    auto put16 = [&](size_t at, size_t value) {
      body[at] = static_cast<uint8_t>(value & 0xFF);
      body[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    auto append = [&](const std::vector<uint8_t>& bytes) {
      const size_t at = body.size();
      body.insert(body.end(), bytes.begin(), bytes.end());
      return at;
    };
    for (int i = 0; i < 11; ++i) {
      const auto& data = parts_[static_cast<size_t>(i)];
      put16(2 * static_cast<size_t>(i), append(data.empty() ? std::vector<uint8_t>{0x80} : data));
    }
    std::vector<size_t> patternAt;
    for (const auto& p : patterns_) patternAt.push_back(append(p));
    const size_t table = body.size();
    body.resize(body.size() + 2 * std::max<size_t>(1, patterns_.size()), 0);
    for (size_t i = 0; i < patternAt.size(); ++i) put16(table + 2 * i, patternAt[i]);
    put16(22, table);
    std::vector<size_t> stringAt;
    for (const auto& s : strings_) {
      std::vector<uint8_t> bytes(s.begin(), s.end());
      bytes.push_back(0);
      stringAt.push_back(append(bytes));
    }
    const size_t ext = body.size();
    for (size_t at : stringAt) {
      body.push_back(0);
      body.push_back(0);
      put16(body.size() - 2, at);
    }
    body.push_back(0);
    body.push_back(0);
    body.push_back(0);  // ext pointer
    body.push_back(0);
    put16(body.size() - 2, ext);
    body.push_back(0x48);
    body.push_back(0xFE);
    put16(24, body.size());
    body.push_back(1);
    const auto voice = SineVoice();
    body.insert(body.end(), voice.begin(), voice.end());
    body.push_back(0x00);
    body.push_back(0xFF);
    body.insert(body.begin(), uint8_t{0x00});  // the machine byte
    return body;
  }

 private:
  std::array<std::vector<uint8_t>, 11> parts_{};
  std::vector<std::vector<uint8_t>> patterns_;
  std::vector<std::string> strings_;
};

}  // namespace hibiki::pmd::testing
