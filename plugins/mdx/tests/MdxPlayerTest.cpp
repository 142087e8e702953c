// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "SongBuilder.h"
#include "mdx/MdxPlayer.h"

namespace hibiki::mdx {
namespace {

namespace fs = std::filesystem;
using test::BuildMdx;
using test::SongLayout;

// Plays small songs through MdxPlayer and measures the sound and the clock: pitch, note spacing,
// loops, fades, seeks, tempo and volume. Most tests write track bytes into a SongLayout, pass it
// to Load, render a stretch and analyse the samples with the helpers below. Later tests cover
// refused files and, when the directory exists, real songs with their banks. Rendering advances
// the player, so successive Render calls on one player hear successive parts of the song.
constexpr uint8_t kO4A = 0x80 + 54;

// Samples are interleaved left and right, so the buffer holds two per frame.
std::vector<int16_t> Render(MdxPlayer& p, size_t frames, double volume = 1.0) {
  std::vector<int16_t> out(frames * 2);
  p.Render(out.data(), frames, volume);
  return out;
}

std::vector<double> Left(const std::vector<int16_t>& st) {
  std::vector<double> l(st.size() / 2);
  for (size_t i = 0; i < l.size(); ++i) l[i] = st[2 * i];
  return l;
}

// Takes both channels together; an empty buffer counts as silence instead of dividing by zero.
double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (auto v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// Frequency from the first and last rising zero crossing (linear interpolation).
double MeasureFrequency(const std::vector<double>& x, double rate) {
  double first = -1, last = -1;
  // Starts at -1 because the first crossing only opens a cycle. With fewer than two crossings the
  // result is 0.
  int cycles = -1;
  for (size_t i = 1; i < x.size(); ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      // A step from -1 to 3 crosses zero a quarter of the way, at i - 1 + 0.25.
      const double t = double(i - 1) + (-x[i - 1]) / (x[i] - x[i - 1]);
      if (first < 0) first = t;
      last = t;
      ++cycles;
    }
  }
  return cycles > 0 ? cycles * rate / (last - first) : 0;
}

// LoadMdx has to come before Reset, which puts the player at the start of the new song. A failed
// load is reported, but the calling test goes on.
MdxPlayer& Load(MdxPlayer& p, const SongLayout& layout) {
  EXPECT_TRUE(p.LoadMdx(BuildMdx(layout))) << p.Messages();
  p.Reset();
  return p;
}

TEST(MdxPlayer, OneNoteSoundsAtTheX68000Frequency) {
  SongLayout s;
  s.voices = {test::SineVoice(0)};
  // One note of 256 clocks, length byte 0xFF, stays on through both renders.
  s.data = {{0xFD, 0x00, kO4A, 0xFF, 0xF1, 0x00}};
  MdxPlayer p;
  Load(p, s);
  Render(p, 6250);  // past the attack
  const auto x = Left(Render(p, 62500));
  const double f = MeasureFrequency(x, MdxPlayer::kSampleRate);
  // KC 0x48 (G) + KF 5 on a 4 MHz chip: the key-code scale is tuned for 3.579545 MHz.
  const double expected =
      440.0 * (4000000.0 / 3579545.0) * std::pow(2.0, (-2.0 + 5.0 / 64.0) / 12.0);
  const double cents = 1200.0 * std::log2(f / expected);
  EXPECT_NEAR(cents, 0.0, 1.0) << "measured " << f << " Hz, expected " << expected << " Hz";
  EXPECT_NEAR(f, 440.0, 0.5);
}

TEST(MdxPlayer, TempoGivesNoteLengthsWithinOneTimerPeriod) {
  for (int nb : {200, 230, 100}) {
    SongLayout s;
    s.voices = {test::SineVoice(0)};
    // q4 quarter notes (48 ticks) so each onset follows silence
    s.data = {{0xFF, static_cast<uint8_t>(nb), 0xFD, 0x00, 0xF8, 0x04, kO4A, 47, kO4A, 47, kO4A, 47,
               0xF1, 0x00}};
    MdxPlayer p;
    Load(p, s);
    // Samples per clock at this tempo. Length byte 47 means 48 clocks, so three notes fill the
    // render exactly.
    const size_t tick = MdxPlayer::TickSamples(nb);
    const auto x = Left(Render(p, tick * 48 * 3));
    std::vector<size_t> onsets;
    // Starts high so that the very first loud sample counts as an onset.
    size_t quiet = 1000;
    for (size_t i = 0; i < x.size(); ++i) {
      if (std::abs(x[i]) > 500) {
        // A 440 Hz cycle is about 142 samples long, so the dips around its zero crossings stay
        // well under 200 quiet samples, and only a real gap between notes starts a new onset.
        if (quiet >= 200) onsets.push_back(i);
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    ASSERT_EQ(onsets.size(), 3u) << nb;
    for (size_t n = 1; n < onsets.size(); ++n) {
      const double d = double(onsets[n] - onsets[n - 1]);
      EXPECT_NEAR(d, double(48 * tick), double(tick)) << "timer B " << nb;
    }
  }
}

TEST(MdxPlayer, LoopingSongCountsLoopsAndEndsAfterTheFade) {
  SongLayout s;
  s.voices = {test::SineVoice(0)};
  // 0xFFF9 is -7, counted from the end of the data at byte 11, so the song loops to byte 4, the
  // first note. Both notes of 48 clocks repeat, which gives the length of 96.
  s.data = {{0xFF, 0xF0, 0xFD, 0x00, kO4A, 47, kO4A + 5, 47, 0xF1, 0xFF, 0xF9}};
  MdxPlayer p;
  Load(p, s);
  EXPECT_TRUE(p.SongLoops());
  EXPECT_EQ(p.LengthClocks(), 96u);
  const size_t block = 1024;
  size_t frames = 0;
  // Stays huge if the fade never starts, so the last check fails in that case.
  double lastRms = 1e9;
  int fadeStartedAtLoop = -1;
  // The limit of 60 seconds turns a song that never ends into a failure instead of a hang.
  while (!p.Ended() && frames < 62500 * 60) {
    const auto out = Render(p, block);
    frames += block;
    // FadeStarted keeps the fade from being started again on each later block.
    if (p.LoopCount() >= 2 && !p.FadeStarted()) {
      p.StartFadeout();
      fadeStartedAtLoop = p.LoopCount();
    }
    if (p.FadeStarted()) lastRms = Rms(out);
  }
  EXPECT_TRUE(p.Ended());
  EXPECT_EQ(fadeStartedAtLoop, 2);
  const double loopSeconds = 96.0 * MdxPlayer::TickSamples(0xF0) / MdxPlayer::kSampleRate;
  // Each fade step lasts the fade speed plus one periods of 4 ms.
  const double fadeSeconds = MdxPlayer::kFadeSteps * (MdxPlayer::kDefaultFadeSpeed + 1) * 0.004;
  // The loop count and the end are seen only between blocks of 1024 frames, about 16 ms each,
  // which the tolerance has to cover.
  EXPECT_NEAR(double(frames) / MdxPlayer::kSampleRate, 2 * loopSeconds + fadeSeconds, 0.2);
  EXPECT_LT(lastRms, 5.0);
}

TEST(MdxPlayer, SongEndsAndSeekLandsOnTheClock) {
  SongLayout s;
  s.voices = {test::SineVoice(0)};
  s.data = {{0xFF, 0xF0, 0xFD, 0x00, kO4A, 47, kO4A, 47, 0xF1, 0x00}};
  MdxPlayer p;
  Load(p, s);
  EXPECT_FALSE(p.SongLoops());
  EXPECT_EQ(p.LengthClocks(), 96u);
  // Clock 50 lies inside the second note, so the render starts in the middle of the song and runs
  // through its end.
  p.Seek(50);
  EXPECT_EQ(p.Clock(), 50u);
  Render(p, 62500 * 2);
  EXPECT_TRUE(p.Ended());
  EXPECT_EQ(p.LoopCount(), 0);
}

// A tempo offset scales the speed by the same factor whatever the song's own
// tempo: doubled at +64, a quarter at -128, never racing or standing still.
TEST(MdxPlayer, TempoOffsetScalesTheSpeedEvenly) {
  for (const int nb : {200, 240, 250}) {
    SongLayout s;
    s.voices = {test::SineVoice(0)};
    s.data = {
        {0xFF, static_cast<uint8_t>(nb), 0xFD, 0x00, kO4A, 47, kO4A + 5, 47, 0xF1, 0xFF, 0xF9}};
    // Each call uses a fresh player, so no tempo or position carries over. The song loops, so the
    // clock keeps counting for the full 4 seconds.
    const auto clocksIn = [&](int offset) {
      MdxPlayer p;
      Load(p, s);
      p.SetTempoOffset(offset);
      Render(p, 62500 * 4);
      return static_cast<double>(p.Clock());
    };
    const double normal = clocksIn(0);
    // With too few clocks the one-clock allowance below would hide a wrong speed.
    ASSERT_GT(normal, 100) << nb;
    for (const int offset : {64, 16, 17, -16, -128, 128}) {
      // An offset of 16 should give 2^(1/4), about 1.19 times the clocks. The extra 1 allows for
      // the clock being a whole number.
      EXPECT_NEAR(clocksIn(offset), normal * std::exp2(offset / 64.0),
                  0.02 * normal * std::exp2(offset / 64.0) + 1)
          << "timer B " << nb << ", offset " << offset;
    }
  }
}

// After a seek the play time is the time of the song at the clock sought.
TEST(MdxPlayer, PlayTimeFollowsASeek) {
  SongLayout s;
  s.voices = {test::SineVoice(0)};
  s.data = {{0xFF, 0xF0, 0xFD, 0x00, kO4A, 47, kO4A, 47, kO4A, 47, kO4A, 47, 0xF1, 0x00}};
  MdxPlayer p;
  Load(p, s);
  Render(p, 6250);
  const double msPerClock = 1000.0 * MdxPlayer::TickSamples(0xF0) / MdxPlayer::kSampleRate;
  // The song is 192 clocks long. The first seek goes forward and the second back, so play time
  // must be able to fall as well as rise.
  for (const uint64_t clock : {uint64_t{150}, uint64_t{20}}) {
    p.Seek(clock);
    EXPECT_NEAR(p.PlayTimeMs(), clock * msPerClock, msPerClock) << clock;
  }
}

// A song started at a total volume below unity starts at that volume: no
// burst at full level while the gain glides down.
TEST(MdxPlayer, FirstFramesAreAtTheGivenVolume) {
  SongLayout s;
  s.voices = {test::SineVoice(0)};
  s.data = {{0xFD, 0x00, kO4A, 0xFF, 0xF1, 0x00}};
  for (const double volume : {0.0, 0.25}) {
    MdxPlayer p;
    Load(p, s);
    const auto quiet = Render(p, 312, volume);  // the first 5 ms
    MdxPlayer full;
    Load(full, s);
    const auto loud = Render(full, 312, 1.0);
    int peak = 0, fullPeak = 0;
    for (size_t i = 0; i < quiet.size(); ++i) {
      peak = std::max(peak, std::abs(int{quiet[i]}));
      fullPeak = std::max(fullPeak, std::abs(int{loud[i]}));
    }
    // Makes sure the reference is loud; otherwise the limit below would prove little.
    ASSERT_GT(fullPeak, 1000);
    // The 2 leaves room for rounding. At volume 0 the peak may thus be 2 at most.
    EXPECT_LE(peak, volume * fullPeak + 2) << volume;
  }
}

// Song and bank files are read only up to 16 MB, as in every other driver.
TEST(MdxPlayer, OversizedFilesAreRefusedUnread) {
  const fs::path big = fs::path(::testing::TempDir()) / "mdx-oversized.mdx";
  {
    // The stream closes at the end of this block, so the file is complete before the player opens
    // it.
    std::ofstream out(big, std::ios::binary);
    out.seekp((16 << 20) + 1);
    // One byte written at offset 16777217 makes the file 16777218 bytes long, just over the limit,
    // without filling a buffer of that size.
    out.put('x');
  }
  MdxPlayer p;
  EXPECT_FALSE(p.LoadMdxFile(big.string()));
  EXPECT_NE(p.Messages().find("over 16 MB"), std::string::npos) << p.Messages();
  EXPECT_FALSE(p.LoadPdxFile(big.string()));
  fs::remove(big);
}

TEST(MdxPlayer, RefusesGarbageAndKeepsQuiet) {
  MdxPlayer p;
  EXPECT_FALSE(p.LoadMdx({'x', 'y'}));
  EXPECT_NE(p.Messages().find("not an MDX"), std::string::npos);
  // Reset and Render have to work without a song: the output is silent and the player counts as
  // ended.
  p.Reset();
  const auto out = Render(p, 100);
  EXPECT_EQ(Rms(out), 0.0);
  EXPECT_TRUE(p.Ended());
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Song files may name their bank without an extension or in another letter case, so both names are
// compared in lower case. An empty path means there is no name or no match.
fs::path FindPdxBeside(const fs::path& mdx, std::string name) {
  if (name.empty()) return {};
  if (name.find('.') == std::string::npos) name += ".pdx";
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // of Japanese names would be as plain char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const auto& e : fs::directory_iterator(mdx.parent_path())) {
    auto n = e.path().filename().string();
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == name) return e.path();
  }
  return {};
}

TEST(MdxPlayer, RealSongsPlayWithSoundAndDrums) {
  const fs::path dir = fs::path(HIBIKI_TESTSONGS_DIR) / "mdx";
  if (!fs::exists(dir)) GTEST_SKIP() << "no test songs at " << dir;
  int songs = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    auto ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (ext != ".mdx") continue;
    ++songs;
    SCOPED_TRACE(e.path().filename().string());
    MdxPlayer p;
    ASSERT_TRUE(p.LoadMdx(ReadFile(e.path()))) << p.Messages();
    const auto pdx = FindPdxBeside(e.path(), p.File().PdxName());
    // A bank that is not found is no failure here; the song is then rendered without it.
    if (!pdx.empty()) {
      ASSERT_TRUE(p.LoadPdx(ReadFile(pdx)));
    }
    p.Reset();
    const auto out = Render(p, 62500 * 6);
    const bool hasNotes = p.LengthClocks() > 1;  // voice.mdx only selects voices
    if (hasNotes) {
      // tempo.mdx plays one slow-attack note of 12 ms at timer B 255: quiet but not silent
      EXPECT_GT(*std::max_element(out.begin(), out.end()), 16);
    }
    EXPECT_TRUE(p.Messages().empty()) << p.Messages();
    if (!pdx.empty()) {
      MdxPlayer drums;
      ASSERT_TRUE(drums.LoadMdx(ReadFile(e.path())));
      ASSERT_TRUE(drums.LoadPdx(ReadFile(pdx)));
      // Mutes the eight FM channels, leaving only the sample tracks. The mutes are set before
      // Reset and Seek and have to survive both, or FM sound would satisfy the check.
      for (int ch = 0; ch < 8; ++ch) drums.SetMute(ch, true);
      drums.Reset();
      drums.Seek(drums.LengthClocks() / 2);
      EXPECT_GT(Rms(Render(drums, 62500 * 8)), 50.0) << "the ADPCM tracks sound on their own";
    }
  }
  // Keeps the test from passing on a directory with hardly any songs in it.
  EXPECT_GE(songs, 4);
}

}  // namespace
}  // namespace hibiki::mdx
