// SPDX-License-Identifier: GPL-3.0-or-later
// The formats of render, checked with the distribution's own decoders and tag
// readers (each test skips when its tool is missing): FLAC decodes to exactly
// the WAV's samples, MP3 and Opus to audio that follows it, every tag reads back
// with its Japanese title; and the channel stems add up to the mix.

#include <algorithm>
#include <cctype>
#include <ebur128.h>
#include <numeric>

#include "CliFixture.h"

namespace {

using namespace cli_test;

// テスト曲 in code page 932, as a song holds it.
const std::string kTitleCp932 = "\x83\x65\x83\x58\x83\x67\x8b\xc8";
const std::string kTitleUtf8 = "テスト曲";

bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The best correlation of b against a over lags within ±maxLag.
double BestCorrelation(const std::vector<int16_t>& a, const std::vector<int16_t>& b, int maxLag) {
  double best = -1;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      const long j = static_cast<long>(i) + lag;
      if (j < 0 || j >= static_cast<long>(b.size())) continue;
      const double x = a[i];
      const double y = b[static_cast<size_t>(j)];
      ab += x * y;
      aa += x * x;
      bb += y * y;
    }
    if (aa > 0 && bb > 0) best = std::max(best, ab / std::sqrt(aa * bb));
  }
  return best;
}

class RenderFormats : public CliTest {
 protected:
  // The looping stand-in song with a Japanese title rendered to name.
  RunResult Render(const std::string& name, const std::string& extra = "") {
    const std::string song = Song("song.mdx", kLoopingSong, kTitleCp932);
    return Run("render '" + song + "' -o '" + (dir_ / name).string() + "' " + extra);
  }
};

TEST_F(RenderFormats, FlacHoldsExactlyTheWavSamplesAndItsVorbisComments) {
  if (!HaveTool("flac") || !HaveTool("metaflac")) GTEST_SKIP() << "flac is not installed";
  ASSERT_EQ(Render("a.wav").status, 0);
  const RunResult r = Render("a.flac");
  ASSERT_EQ(r.status, 0) << r.output;
  Shell("flac -d -f -s -o '" + (dir_ / "decoded.wav").string() + "' '" +
        (dir_ / "a.flac").string() + "'");
  const Wav wav = ReadWav(dir_ / "a.wav");
  const Wav decoded = ReadWav(dir_ / "decoded.wav");
  ASSERT_TRUE(wav.valid && decoded.valid);
  EXPECT_EQ(decoded.rate, wav.rate);
  EXPECT_EQ(decoded.left, wav.left);
  EXPECT_EQ(decoded.right, wav.right);
  // Field names of Vorbis comments are case-insensitive.
  std::string tags = Shell("metaflac --export-tags-to=- '" + (dir_ / "a.flac").string() + "'");
  for (size_t at = 0; at < tags.size(); at = tags.find('\n', at) + 1) {
    for (size_t i = at; i < tags.size() && tags[i] != '='; ++i)
      tags[i] = static_cast<char>(std::toupper(tags[i]));
    if (tags.find('\n', at) == std::string::npos) break;
  }
  EXPECT_NE(tags.find("TITLE=" + kTitleUtf8 + "\n"), std::string::npos) << tags;
  EXPECT_NE(tags.find("COMMENT=dec:Hibiki2.60 enc:LAME"), std::string::npos) << tags;
  EXPECT_NE(tags.find("GENRE=Game"), std::string::npos) << tags;
}

TEST_F(RenderFormats, Mp3DecodesToTheSongWithBothTags) {
  if (!HaveTool("mpg123") || !HaveTool("mid3v2"))
    GTEST_SKIP() << "mpg123 or mid3v2 is not installed";
  ASSERT_EQ(Render("a.wav").status, 0);
  const RunResult r = Render("a.mp3");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Names(dir_).size(), 4u);  // song, home, a.wav, a.mp3: the WAV of the encoding is gone
  Shell("mpg123 -q -w '" + (dir_ / "decoded.wav").string() + "' '" + (dir_ / "a.mp3").string() +
        "'");
  const Wav wav = ReadWav(dir_ / "a.wav");
  const Wav decoded = ReadWav(dir_ / "decoded.wav");
  ASSERT_TRUE(wav.valid && decoded.valid);
  EXPECT_EQ(decoded.rate, 44100u);
  EXPECT_GT(BestCorrelation(wav.left, decoded.left, 1200), 0.99);
  // ID3v2 in Unicode at the front.
  const std::string v2 = Shell("mid3v2 -l '" + (dir_ / "a.mp3").string() + "'");
  EXPECT_NE(v2.find("TIT2=" + kTitleUtf8), std::string::npos) << v2;
  // The 256-byte block at the end: the ID text, then an ID3v1 tag of the title's pieces.
  const std::string mp3 = Bytes(dir_ / "a.mp3");
  ASSERT_GT(mp3.size(), 256u);
  const std::string block = mp3.substr(mp3.size() - 256);
  EXPECT_EQ(block.substr(0, 25), std::string("\0\0MDXDecodeID:Hibiki 2.60\0", 26).substr(0, 25));
  EXPECT_EQ(block.substr(128, 3), "TAG");
  EXPECT_EQ(block.substr(131, 30), kTitleCp932 + std::string(22, ' '));
  EXPECT_EQ(static_cast<uint8_t>(block[255]), 36);
}

TEST_F(RenderFormats, OpusDecodesToTheSongWithItsComments) {
  if (!HaveTool("opusdec") || !HaveTool("opusinfo")) GTEST_SKIP() << "opus-tools is not installed";
  ASSERT_EQ(Render("a.wav", "--rate 48000").status, 0);
  const RunResult r = Render("a.opus");
  ASSERT_EQ(r.status, 0) << r.output;
  Shell("opusdec --quiet --rate 48000 '" + (dir_ / "a.opus").string() + "' '" +
        (dir_ / "decoded.wav").string() + "'");
  const Wav wav = ReadWav(dir_ / "a.wav");
  const Wav decoded = ReadWav(dir_ / "decoded.wav");
  ASSERT_TRUE(wav.valid && decoded.valid);
  EXPECT_GT(BestCorrelation(wav.left, decoded.left, 1200), 0.99);
  const std::string info = Shell("opusinfo '" + (dir_ / "a.opus").string() + "'");
  EXPECT_TRUE(info.find("TITLE=" + kTitleUtf8) != std::string::npos ||
              info.find("title=" + kTitleUtf8) != std::string::npos)
      << info;
}

// A real FM song, whose edges a lossy encoder finds hardest.
TEST_F(RenderFormats, LossyFilesOfARealSongFollowTheRender) {
  const fs::path song = fs::path(HIBIKI_TESTSONGS_DIR) / "mdx" / "DRA02.MDX";
  if (!fs::exists(song)) GTEST_SKIP() << "no test songs";
  if (!HaveTool("opusdec") || !HaveTool("mpg123"))
    GTEST_SKIP() << "opus-tools or mpg123 is not installed";
  struct Case {
    std::string out, rate, decode;
  };
  const Case cases[] = {
      {"real.opus", "48000", "opusdec --quiet --rate 48000 '%in' '%out'"},
      {"real.mp3", "44100", "mpg123 -q -w '%out' '%in'"},
  };
  for (const auto& c : cases) {
    const std::string wav = (dir_ / ("real" + c.rate + ".wav")).string();
    const std::string common = "' --max-seconds 8 --rate " + c.rate;
    ASSERT_EQ(
        Run("render '" + song.string() + "' -o '" + wav + common, HIBIKI_INSTALLED_CLI).status, 0);
    const RunResult r =
        Run("render '" + song.string() + "' -o '" + (dir_ / c.out).string() + common,
            HIBIKI_INSTALLED_CLI);
    ASSERT_EQ(r.status, 0) << r.output;
    std::string decode = c.decode;
    decode.replace(decode.find("%in"), 3, (dir_ / c.out).string());
    decode.replace(decode.find("%out"), 4, (dir_ / "decoded.wav").string());
    Shell(decode);
    const Wav a = ReadWav(wav);
    const Wav b = ReadWav(dir_ / "decoded.wav");
    ASSERT_TRUE(a.valid && b.valid) << c.out;
    EXPECT_GT(BestCorrelation(a.left, b.left, 2), 0.99) << c.out;
  }
}

// The loudness fields of every format that has them, read back with the
// format's own tools, against the WAV of the same render measured here: the
// ReplayGain gain (to -18 LUFS) and peak of MP3 and FLAC, Opus's R128 gain (to
// -23 LUFS, in 1/256 dB).
TEST_F(RenderFormats, LoudnessTagsDescribeTheWrittenAudio) {
  struct Measured {
    double lufs = 0;
    int peak = 0;
  };
  const auto measure = [&](const std::string& rate) {
    Measured m;
    EXPECT_EQ(Render("m" + rate + ".wav", "--rate " + rate).status, 0);
    const Wav wav = ReadWav(dir_ / ("m" + rate + ".wav"));
    EXPECT_TRUE(wav.valid);
    ebur128_state* meter = ebur128_init(2, wav.rate, EBUR128_MODE_I);
    std::vector<int16_t> frames;
    for (size_t i = 0; i < wav.left.size(); ++i) {
      frames.push_back(wav.left[i]);
      frames.push_back(wav.right[i]);
      m.peak = std::max({m.peak, std::abs(int{wav.left[i]}), std::abs(int{wav.right[i]})});
    }
    ebur128_add_frames_short(meter, frames.data(), wav.left.size());
    ebur128_loudness_global(meter, &m.lufs);
    ebur128_destroy(&meter);
    return m;
  };

  struct Case {
    std::string file, rate, tool, list;
    bool replayGain;  // else R128
  };
  const Case cases[] = {
      {"a.flac", "44100", "metaflac", "metaflac --export-tags-to=- '%f'", true},
      {"a.mp3", "44100", "id3v2", "id3v2 -l '%f'", true},
      {"a.opus", "48000", "opusinfo", "opusinfo '%f'", false},
  };
  for (const Case& c : cases) {
    if (!HaveTool(c.tool)) continue;
    const Measured wav = measure(c.rate);
    const RunResult r = Render(c.file, "--rate " + c.rate);
    ASSERT_EQ(r.status, 0) << r.output;
    std::string list = c.list;
    list.replace(list.find("%f"), 2, (dir_ / c.file).string());
    const std::string tags = Shell(list);
    // "NAME=-6.02 dB" or "(NAME): -6.02 dB".
    const auto value = [&](const std::string& name) {
      const size_t at = tags.find(name);
      if (at == std::string::npos) return std::nan("");
      size_t from = at + name.size();
      while (from < tags.size() &&
             (tags[from] == '=' || tags[from] == ')' || tags[from] == ':' || tags[from] == ' '))
        ++from;
      return std::atof(tags.c_str() + from);
    };
    if (c.replayGain) {
      EXPECT_NEAR(value("REPLAYGAIN_TRACK_GAIN"), -18.0 - wav.lufs, 0.006) << c.file << tags;
      EXPECT_NE(tags.find(" dB"), std::string::npos) << c.file << tags;
      EXPECT_NEAR(value("REPLAYGAIN_TRACK_PEAK"), wav.peak / 32768.0, 2e-6) << c.file << tags;
    } else {
      EXPECT_NEAR(value("R128_TRACK_GAIN") / 256.0, -23.0 - wav.lufs, 0.003) << c.file << tags;
      // The pages after the rewritten comment header still decode.
      EXPECT_EQ(tags.find("WARNING"), std::string::npos) << tags;
      EXPECT_EQ(tags.find("ERROR"), std::string::npos) << tags;
    }
    // The render's notice tells the same measurement.
    char gain[32];
    std::snprintf(gain, sizeof gain, "ReplayGain %.2f dB", -18.0 - wav.lufs);
    EXPECT_NE(r.output.find(gain), std::string::npos) << r.output;
  }
}

TEST_F(RenderFormats, WavCarriesItsTagAsAnInfoListAfterTheData) {
  ASSERT_EQ(Render("a.wav").status, 0);
  const std::string bytes = Bytes(dir_ / "a.wav");
  const size_t list =
      bytes.find("LISTINFO") != std::string::npos ? bytes.find("LISTINFO") : bytes.rfind("LIST");
  ASSERT_NE(list, std::string::npos);
  EXPECT_GT(list, 44u);
  EXPECT_NE(bytes.find("INAM", list), std::string::npos);
  EXPECT_NE(bytes.find(kTitleUtf8, list), std::string::npos);
  EXPECT_TRUE(ReadWav(dir_ / "a.wav").valid);
}

// Two channels of the stand-in, each alone beside the mix; they add up to it.
TEST_F(RenderFormats, StemsOfTheStandInAddUpToTheMix) {
  const std::string song =
      Song("two.mdx", "loop=31250 end=0 fade=6250 signal=0 value=0 channels=3");
  fs::create_directories(dir_ / "out");
  const RunResult r =
      Run("render '" + song + "' -d '" + (dir_ / "out").string() + "' --stems --head-ms 50");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Names(dir_ / "out"),
            (std::vector<std::string>{"two.OPM1.wav", "two.OPM2.wav", "two.wav"}));
  const Wav mix = ReadWav(dir_ / "out" / "two.wav");
  const Wav a = ReadWav(dir_ / "out" / "two.OPM1.wav");
  const Wav b = ReadWav(dir_ / "out" / "two.OPM2.wav");
  ASSERT_TRUE(mix.valid && a.valid && b.valid);
  ASSERT_EQ(a.left.size(), mix.left.size());
  ASSERT_EQ(b.left.size(), mix.left.size());
  for (size_t i = 0; i < mix.left.size(); ++i) {
    // Each render rounds its own samples (the fade's gain).
    ASSERT_LE(std::abs(a.left[i] + b.left[i] - mix.left[i]), 2) << i;
  }
}

// Real songs of each chip family: the stems add up to the mix within the
// rounding of each channel's own output.
TEST_F(RenderFormats, StemsOfRealSongsAddUpToTheMix) {
  const fs::path songs(HIBIKI_TESTSONGS_DIR);
  if (!fs::is_directory(songs)) GTEST_SKIP() << "no test songs at " << songs;
  struct Case {
    std::string song;
    std::string stem;
  };
  const Case cases[] = {
      {"mdx/DRA02.MDX", "DRA02"}, {"pmd/ST00.M", "ST00"}, {"spc/smbcastle.spc", "smbcastle"}};
  for (const auto& c : cases) {
    const fs::path out = dir_ / c.stem;
    fs::create_directories(out);
    const RunResult r = Run("render '" + (songs / c.song).string() + "' -d '" + out.string() +
                                "' --stems --max-seconds 8",
                            HIBIKI_INSTALLED_CLI);
    ASSERT_EQ(r.status, 0) << r.output;
    const Wav mix = ReadWav(out / (c.stem + ".wav"));
    ASSERT_TRUE(mix.valid) << c.song;
    std::vector<int64_t> sum(mix.left.size(), 0);
    int stems = 0;
    for (const auto& e : fs::directory_iterator(out)) {
      if (e.path().filename() == c.stem + ".wav") continue;
      const Wav stem = ReadWav(e.path());
      ASSERT_TRUE(stem.valid) << e.path();
      ASSERT_EQ(stem.left.size(), mix.left.size()) << e.path();
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += stem.left[i];
      ++stems;
    }
    EXPECT_GE(stems, 3) << c.song;
    // The YM2151's DAC rounds each channel's output on its own, in steps that
    // grow with the level: a few of them over the whole song.
    int64_t worst = 0;
    for (size_t i = 0; i < sum.size(); ++i)
      worst = std::max<int64_t>(worst, std::llabs(sum[i] - mix.left[i]));
    EXPECT_LE(worst, 64) << c.song;
    EXPECT_GT(Peak(mix.left), 2000) << c.song;
  }
}

}  // namespace
