// SPDX-License-Identifier: GPL-3.0-or-later
// Comments added to written Opus and FLAC files: the audio reads back whole, also
// when the comment header grows onto several pages, and a file that is not one
// of its format is left as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ogg/ogg.h>
#include <sndfile.h>
#include <unistd.h>

#include "convert/AddedComments.h"
#include "convert/SndFileWriter.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

class AddedComments : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hibiki-comments-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Two seconds of a 440 Hz tone in the format.
  std::string Write(TAudioFormat format, const std::string& name) {
    const std::string path = (dir_ / name).string();
    std::string reason;
    TAudioTags tags;
    tags.Title = "tone";
    auto writer = OpenSndFileWriter(format, path, kRate, tags, reason);
    EXPECT_TRUE(writer) << reason;
    std::vector<int16_t> pcm;
    for (int i = 0; i < 2 * kRate; ++i) {
      const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate));
      pcm.push_back(v);
      pcm.push_back(v);
    }
    EXPECT_TRUE(writer->Write(pcm.data(), pcm.size() / 2));
    EXPECT_TRUE(writer->Close());
    return path;
  }

  // Frames libsndfile decodes from the file and the comment it reads as title.
  static sf_count_t Frames(const std::string& path, std::string* title = nullptr) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return -1;
    if (title != nullptr && sf_get_string(file, SF_STR_TITLE) != nullptr)
      *title = sf_get_string(file, SF_STR_TITLE);
    std::vector<short> buffer(4096 * 2);
    sf_count_t total = 0, n = 0;
    while ((n = sf_readf_short(file, buffer.data(), 4096)) > 0) total += n;
    sf_close(file);
    return total;
  }

  // Whether every page of the file passes its checksum and the pages are numbered
  // 0, 1, 2, ... (libogg as the reader); pages receives their count.
  static bool PagesWhole(const std::string& path, int& pages) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    bool whole = true;
    pages = 0;
    for (int r; (r = ogg_sync_pageout(&sync, &page)) != 0;) {
      if (r < 0 || ogg_page_pageno(&page) != pages) whole = false;
      if (r > 0) ++pages;
    }
    ogg_sync_clear(&sync);
    return whole;
  }

  static constexpr int kRate = 48000;
  fs::path dir_;
};

TEST_F(AddedComments, OpusCommentsOnOneOrSeveralPagesKeepTheAudio) {
  const std::string plain = Write(TAudioFormat::Opus, "plain.opus");
  const sf_count_t frames = Frames(plain);
  ASSERT_GT(frames, kRate);
  // A short field, and one of 70000 bytes that needs a second page of segments.
  for (const size_t size : {size_t{5}, size_t{70000}}) {
    const std::string path = Write(TAudioFormat::Opus, "tagged.opus");
    ASSERT_TRUE(
        AddOpusComments(path, {{"R128_TRACK_GAIN", "-1536"}, {"X", std::string(size, 'a')}}));
    std::string title;
    EXPECT_EQ(Frames(path, &title), frames) << size;
    EXPECT_EQ(title, "tone");
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("R128_TRACK_GAIN=-1536"), std::string::npos);
    int pages = 0, plainPages = 0;
    EXPECT_TRUE(PagesWhole(path, pages)) << size;
    ASSERT_TRUE(PagesWhole(plain, plainPages));
    EXPECT_EQ(pages, plainPages + (size > 65025 ? 1 : 0)) << size;
  }
}

TEST_F(AddedComments, AFileOfAnotherFormatIsLeftAsItWas) {
  const std::string wav = Write(TAudioFormat::Wav, "a.wav");
  const auto size = fs::file_size(wav);
  EXPECT_FALSE(AddOpusComments(wav, {{"R128_TRACK_GAIN", "0"}}));
  EXPECT_FALSE(AddFlacComments(wav, {{"REPLAYGAIN_TRACK_GAIN", "0.00 dB"}}));
  EXPECT_EQ(fs::file_size(wav), size);
  // A FLAC file takes them and still decodes whole.
  const std::string flac = Write(TAudioFormat::Flac, "a.flac");
  ASSERT_TRUE(AddFlacComments(flac, {{"REPLAYGAIN_TRACK_GAIN", "-6.02 dB"}}));
  EXPECT_EQ(Frames(flac), 2 * kRate);
}

}  // namespace
}  // namespace hibiki
