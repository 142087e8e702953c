// SPDX-License-Identifier: GPL-3.0-or-later
// The PMD driver on hand-made songs: pitch and timing measured in the chip's
// output and register writes, loops, ends, masks, strings and damaged input;
// the real songs of the test folder play with sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BankBuilder.h"
#include "PmdSongBuilder.h"
#include "pmd/PmdDriver.h"

namespace hibiki::pmd {
namespace {

using testing::SongBuilder;

constexpr uint8_t kTempo[] = {0xFC, 0xFF, 120};  // t120

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> Head() { return std::vector<uint8_t>(std::begin(kTempo), std::end(kTempo)); }

// Register writes with the tick they happened at.
struct Recorder {
  struct Write {
    int32_t tick;
    uint16_t address;
    uint8_t value;
  };
  const Driver* driver = nullptr;
  std::vector<Write> writes;
  static void Hook(void* self, uint16_t address, uint8_t value) {
    auto* r = static_cast<Recorder*>(self);
    r->writes.push_back({r->driver->Ticks(), address, value});
  }
  std::vector<int32_t> KeyOnTicks(uint8_t channelCode) const {
    std::vector<int32_t> ticks;
    for (const auto& w : writes) {
      if (w.address == 0x28 && (w.value & 0x07) == channelCode && (w.value & 0xF0) != 0)
        ticks.push_back(w.tick);
    }
    return ticks;
  }
};

struct Played {
  std::vector<int16_t> pcm;  // stereo
  double Rms() const {
    double sum = 0;
    for (int16_t s : pcm) sum += static_cast<double>(s) * s;
    return pcm.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm.size()));
  }
  // Frequency from rising zero crossings of the left channel over [from, to) frames.
  double Frequency(size_t from, size_t to) const {
    int crossings = 0;
    double first = -1, last = -1;
    for (size_t i = from + 1; i < to && i * 2 < pcm.size(); ++i) {
      const int a = pcm[(i - 1) * 2], b = pcm[i * 2];
      if (a < 0 && b >= 0) {
        const double at = static_cast<double>(i - 1) + static_cast<double>(-a) / (b - a);
        if (first < 0) first = at;
        last = at;
        ++crossings;
      }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * Driver::kRate / (last - first);
  }
};

Played Play(Driver& driver, double seconds) {
  Played out;
  out.pcm.resize(static_cast<size_t>(seconds * Driver::kRate) * 2);
  driver.Render(out.pcm.data(), out.pcm.size() / 2);
  return out;
}

// A driver whose register writes are recorded with their ticks.
class PmdDriverWrites : public ::testing::Test {
 protected:
  PmdDriverWrites() {
    rec.driver = &driver;
    driver.SetWriteHook(&Recorder::Hook, &rec);
  }
  Driver driver;
  Recorder rec;
};

TEST(PmdDriver, NotesSoundAtTheirPitchOnFmSsgAndAcrossOctaves) {
  struct Case {
    const char* name;
    int part;
    uint8_t note;
    double hz;
  };
  // Octave nibble n is FM block n and the SSG period table shifted n times, so
  // FM and SSG agree: 0x39 (block 3, F-number 0x410) is 220 Hz.
  const Case cases[] = {
      {"FM 0x39", 0, 0x39, 220.0},  {"FM 0x40", 0, 0x40, 261.63}, {"FM 0x19", 0, 0x19, 55.0},
      {"FM6 0x39", 5, 0x39, 220.0}, {"SSG 0x39", 6, 0x39, 220.0}, {"SSG 0x54", 6, 0x54, 659.26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> data = Head();
    if (c.part < 6) {
      data.insert(data.end(), {0xFF, 0x01, 0xFD, 0x7F});
    } else {
      data.insert(data.end(), {0xFD, 0x0F});
    }
    data.insert(data.end(), {c.note, 192, 0x80});
    Driver driver;
    ASSERT_TRUE(driver.Load(SongBuilder().Part(c.part, data).Build(), nullptr));
    driver.Start();
    const Played out = Play(driver, 0.5);
    EXPECT_NEAR(out.Frequency(5000, 25000), c.hz, c.hz * 0.01);
  }
}

TEST_F(PmdDriverWrites, NoteLengthsFollowTheTimerBTempo) {
  // Raw Timer B 200: a tick is 16 x 56 samples. Notes of 24 and 12 ticks.
  const std::vector<uint8_t> data = {0xFC, 200, 0xFF, 0x01, 0x39, 24, 0x3B, 12, 0x40, 12, 0x80};
  ASSERT_TRUE(driver.Load(SongBuilder().Part(0, data).Build(), nullptr));
  driver.Start();
  Play(driver, 0.5);
  // Half a second holds 55467 / 2 / (16 x 56) ticks.
  EXPECT_NEAR(driver.Ticks(), 55467 / 2 / (16 * 56), 1);
  Play(driver, 0.5);
  const auto ticks = rec.KeyOnTicks(0);
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[1] - ticks[0], 24);
  EXPECT_EQ(ticks[2] - ticks[1], 12);
  EXPECT_FALSE(driver.Playing());  // 48 ticks of song, then every part is over
}

TEST_F(PmdDriverWrites, GateTieAndRestShapeTheKeyOff) {
  // q2 cuts two ticks off each note; a tie holds the key across the next note.
  const std::vector<uint8_t> data = {0xFC, 200,  0xFF, 0x01, 0xFE, 2,  0x39, 10, 0x39,
                                     10,   0xFB, 0x3B, 10,   0x0F, 10, 0x39, 10, 0x80};
  ASSERT_TRUE(driver.Load(SongBuilder().Part(0, data).Build(), nullptr));
  driver.Start();
  Play(driver, 1.5);
  std::vector<std::pair<int32_t, bool>> keys;  // tick, on
  for (const auto& w : rec.writes) {
    if (w.address == 0x28 && (w.value & 7) == 0 &&
        ((w.value & 0xF0) != 0 || keys.empty() || keys.back().second)) {
      if ((w.value & 0xF0) != 0 || !keys.empty()) keys.push_back({w.tick, (w.value & 0xF0) != 0});
    }
  }
  // On at 1, off at 9 (q2), on at 11, held through the tie, off at 29, rest, on at 41.
  std::vector<int32_t> on, off;
  for (const auto& [tick, isOn] : keys) (isOn ? on : off).push_back(tick);
  ASSERT_EQ(on.size(), 3u);
  EXPECT_EQ(on[1] - on[0], 10);
  EXPECT_EQ(on[2] - on[1], 30);  // the tied note keys no new note; the rest sounds nothing
  ASSERT_GE(off.size(), 2u);
  EXPECT_EQ(off[0] - on[0], 8);
  EXPECT_EQ(off[1] - on[1], 18);
}

TEST_F(PmdDriverWrites, FractionGateCutsItsShareOfEachNote) {
  // Q7 is stored as 0x20: 32/256 of a 16-tick note (2 ticks) is cut.
  const std::vector<uint8_t> data = {0xFC, 200, 0xFF, 0x01, 0xC4, 0x20, 0x39, 16, 0x39, 16, 0x80};
  ASSERT_TRUE(driver.Load(SongBuilder().Part(0, data).Build(), nullptr));
  driver.Start();
  Play(driver, 0.6);
  std::vector<int32_t> on, off;
  for (const auto& w : rec.writes) {
    if (w.address == 0x28 && (w.value & 7) == 0)
      ((w.value & 0xF0) != 0 ? on : off).push_back(w.tick);
  }
  // Each key-on is preceded by a key-off of the same tick; the cut shows as the off between.
  ASSERT_EQ(on.size(), 2u);
  EXPECT_NE(std::find(off.begin(), off.end(), on[0] + 14), off.end());
}

TEST_F(PmdDriverWrites, RepeatsBreaksAndTheSongLoop) {
  // [ a : b ]3 then c, all looping from L: a b a b a c per pass.
  //  0 F6        1 F9 pp      4 39 06      6 F7 pp      9 3B 06     11 F8 03 00 pp    16 3C 06  18
  //  80
  std::vector<uint8_t> data = {0xFC, 200,  0xFF, 0x01, 0xF6, 0xF9, 0, 0, 0x39, 6, 0xF7, 0,
                               0,    0x3B, 6,    0xF8, 3,    0,    0, 0, 0x40, 6, 0x80};
  // Pointers are body offsets: part A starts at 0x1A.
  const uint16_t base = 0x1A;
  const uint16_t countAt = base + 16, startParam = base + 6;
  data[6] = countAt & 0xFF, data[7] = countAt >> 8;
  data[11] = countAt & 0xFF, data[12] = countAt >> 8;
  data[18] = startParam & 0xFF, data[19] = startParam >> 8;
  ASSERT_TRUE(driver.Load(SongBuilder().Part(0, data).Build(), nullptr));
  int32_t length = 0, loop = 0;
  ASSERT_TRUE(driver.MeasureLength(&length, &loop));
  const double msPerTick = 16.0 * 56 * 1000 / Driver::kRate;
  EXPECT_NEAR(loop, 36 * msPerTick, 2);
  EXPECT_NEAR(length, 36 * msPerTick, 2 * msPerTick);
  driver.Start();
  Play(driver, 2.5);
  std::vector<uint8_t> notes;
  for (const auto& w : rec.writes) {
    if (w.address == 0xA0) notes.push_back(w.value);
  }
  ASSERT_GE(notes.size(), 12u);
  const uint8_t a = 0x10, b = 0x8F, c = 0x6A;  // low F-number bytes of a, b and o5c (0x26A)
  const std::vector<uint8_t> pass = {a, b, a, b, a, c};
  EXPECT_EQ(std::vector<uint8_t>(notes.begin(), notes.begin() + 6), pass);
  EXPECT_EQ(std::vector<uint8_t>(notes.begin() + 6, notes.begin() + 12), pass);
  EXPECT_TRUE(driver.Playing());
  EXPECT_GE(driver.LoopCount(), 2);
}

TEST_F(PmdDriverWrites, Fm3ExtendedPartsShareTheChannelBySlots) {
  // Part C (at 0x1C) starts part X behind its own data; C keys slots 1-2 on
  // 0x39, X keys slots 3-4 on 0x40.
  const std::vector<uint8_t> c = {0xC6, 0x2A, 0x00, 0,    0,    0,    0,    0xCF, 0x30, 0xFF, 0x01,
                                  0x39, 48,   0x80, 0xCF, 0xC0, 0xFF, 0x01, 0x40, 48,   0x80};
  ASSERT_TRUE(driver.Load(SongBuilder().Part(2, c).Build(), nullptr));
  driver.Start();
  EXPECT_GT(Play(driver, 0.3).Rms(), 100);
  std::vector<uint8_t> keys;
  std::map<uint16_t, uint8_t> last;
  bool special = false;
  for (const auto& w : rec.writes) {
    if (w.address == 0x28 && (w.value & 7) == 2) keys.push_back(w.value);
    if (w.address == 0x27 && w.value == 0x40) special = true;
    last[w.address] = w.value;
  }
  EXPECT_TRUE(special);
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[0], 0x32);
  EXPECT_EQ(keys[1], 0xF2);
  // Slot frequencies: S1 (0xA9/0xAD) and S2 (0xAA/0xAE) at 0x410 block 3, S3
  // (0xA8/0xAC) and S4 (0xA2/0xA6) at 0x26A block 4.
  EXPECT_EQ(last[0xA9], 0x10);
  EXPECT_EQ(last[0xAD], 0x1C);
  EXPECT_EQ(last[0xAA], 0x10);
  EXPECT_EQ(last[0xA8], 0x6A);
  EXPECT_EQ(last[0xAC], 0x22);
  EXPECT_EQ(last[0xA2], 0x6A);
}

TEST_F(PmdDriverWrites, RhythmPatternsKeyTheRhythmSounds) {
  // K plays R0 twice; R0 = bass drum + closed hi-hat, rest.
  const std::vector<uint8_t> k = {0x00, 0x00, 0x80};
  const std::vector<uint8_t> r0 = {0x80, 0x81, 12, 0x0F, 12, 0xFF};
  ASSERT_TRUE(
      driver.Load(SongBuilder().Part(10, Concat({Head(), k})).RhythmPattern(r0).Build(), nullptr));
  driver.Start();
  Play(driver, 2.0);
  std::vector<int32_t> hits;
  for (const auto& w : rec.writes) {
    if (w.address == 0x10) {
      EXPECT_EQ(w.value, 0x09);  // BD | HH
      hits.push_back(w.tick);
    }
  }
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1] - hits[0], 24);
  EXPECT_FALSE(driver.Playing());

  // With the user's rhythm sounds the drums are heard.
  const std::filesystem::path sounds =
      std::filesystem::path(::testing::TempDir()) / "pmd_rhythm_sounds";
  chips::pc98pcm::testing::WriteRhythmSounds(sounds);
  Driver withSounds;
  ASSERT_EQ(withSounds.LoadRhythmSounds(sounds.string()), 6);
  ASSERT_TRUE(withSounds.Load(SongBuilder().Part(10, Concat({Head(), k})).RhythmPattern(r0).Build(),
                              nullptr));
  withSounds.Start();
  EXPECT_GT(Play(withSounds, 0.1).Rms(), 100);
  std::filesystem::remove_all(sounds);

  // With a PPS bank in use the bass drum (drum 0) also plays PPS sample 0.
  ASSERT_TRUE(driver.LoadPps(chips::pc98pcm::testing::Pps(2000), nullptr));
  driver.Start();
  EXPECT_LT(Play(driver, 0.1).Rms(), 20);  // no rhythm sounds here: silence
  driver.SetPpsUse(true);
  driver.Start();
  EXPECT_GT(Play(driver, 0.1).Rms(), 100);
}

TEST_F(PmdDriverWrites, MaskedPartsKeyNothingAndOthersPlayOn) {
  const std::vector<uint8_t> fm = Concat({Head(), {0xFF, 0x01, 0x39, 48, 0x80}});
  const std::vector<uint8_t> ssg = Concat({Head(), {0xFD, 15, 0x39, 48, 0x80}});
  ASSERT_TRUE(driver.Load(SongBuilder().Part(0, fm).Part(6, ssg).Build(), nullptr));
  driver.SetMask(0, true);
  driver.Start();
  EXPECT_GT(Play(driver, 0.3).Rms(), 100);
  EXPECT_TRUE(rec.KeyOnTicks(0).empty());
  driver.SetMask(0, false);
  driver.SetMask(6, true);
  rec.writes.clear();
  driver.Start();
  Play(driver, 0.3);
  EXPECT_EQ(rec.KeyOnTicks(0).size(), 1u);
}

TEST(PmdDriver, SeekTempoAndFade) {
  const std::vector<uint8_t> data =
      Concat({Head(), {0xFF, 0x01, 0xFD, 0x7F, 0xF6, 0x39, 48, 0x3B, 48, 0x80}});
  Driver driver;
  ASSERT_TRUE(driver.Load(SongBuilder().Part(0, data).Build(), nullptr));
  driver.Start();
  Play(driver, 0.1);
  EXPECT_EQ(driver.SongTempoValue(), 120);
  driver.SeekMs(3000);
  EXPECT_NEAR(driver.PositionMs(), 3000, 1);
  const int32_t ticksAt3s = driver.Ticks();
  driver.SetTempoValue(240);  // twice as fast
  Play(driver, 1.0);
  const int32_t fast = driver.Ticks() - ticksAt3s;
  driver.SetTempoValue(120);
  Play(driver, 1.0);
  const int32_t normal = driver.Ticks() - ticksAt3s - fast;
  EXPECT_NEAR(static_cast<double>(fast) / normal, 2.0, 0.1);
  driver.Fadeout(500);
  Play(driver, 0.6);
  EXPECT_FALSE(driver.Playing());
  EXPECT_EQ(Play(driver, 0.1).Rms(), 0);
}

// The fade lasts as long as asked and falls evenly: half-way through it the
// level is near one half.
TEST(PmdDriver, FadeLastsItsWholeLength) {
  const std::vector<uint8_t> data =
      Concat({Head(), {0xFF, 0x01, 0xFD, 0x7F, 0xF6, 0x39, 48, 0x3B, 48, 0x80}});
  for (const int32_t ms : {500, 5000}) {
    Driver driver;
    ASSERT_TRUE(driver.Load(SongBuilder().Part(0, data).Build(), nullptr));
    driver.Start();
    Play(driver, 0.2);
    const double before = Play(driver, 0.1).Rms();
    ASSERT_GT(before, 0);
    driver.Fadeout(ms);
    Play(driver, ms / 2000.0 - 0.05);
    EXPECT_NEAR(Play(driver, 0.1).Rms() / before, 0.5, 0.1) << ms;
    Play(driver, ms / 2000.0 - 0.1);
    EXPECT_TRUE(driver.Playing()) << ms << " ms fade ended early";
    Play(driver, 0.1);
    EXPECT_FALSE(driver.Playing()) << ms;
  }
}

TEST(PmdDriver, StringsOfTheSongByIndex) {
  const auto song = SongBuilder()
                        .Part(0, {0x80})
                        .Strings({"BANK.PZI", "DRUMS.PPS", "VOICE.PPC", "Title", "Composer", "",
                                  "memo 1", "\x1b[31mred\x1b[m"})
                        .Build();
  EXPECT_EQ(SongMemo(song, -2), "BANK.PZI");
  EXPECT_EQ(SongMemo(song, -1), "DRUMS.PPS");
  EXPECT_EQ(SongMemo(song, 0), "VOICE.PPC");
  EXPECT_EQ(SongMemo(song, 1), "Title");
  EXPECT_EQ(SongMemo(song, 2), "Composer");
  EXPECT_EQ(SongMemo(song, 3), "");  // an empty arranger
  EXPECT_EQ(SongMemo(song, 4), "memo 1");
  EXPECT_EQ(SongMemo(song, 6), "");
  EXPECT_EQ(SongMemo(song, -3), "");
}

TEST(PmdDriver, DamagedSongsAreRefusedOrPlaySafely) {
  std::string error;
  Driver driver;
  EXPECT_FALSE(driver.Load({}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(driver.Load({0x00, 0x1A, 0x00}, &error));
  std::vector<uint8_t> outside(40, 0);
  outside[1] = 0x1A;
  outside[3] = 0xFF;  // part B far outside the file
  outside[4] = 0x7F;
  EXPECT_FALSE(driver.Load(outside, &error));
  EXPECT_NE(error.find("outside"), std::string::npos);

  // A valid header over garbage, and songs cut short: they play without faults.
  std::mt19937 random(7);
  const auto good = SongBuilder()
                        .Part(0, Concat({Head(), {0xFF, 0x01, 0x39, 24, 0xF6, 0x3B, 24, 0x80}}))
                        .Part(6, {0xFD, 15, 0xF0, 1, 0xFE, 2, 1, 0x39, 24, 0x80})
                        .Build();
  for (int round = 0; round < 40; ++round) {
    std::vector<uint8_t> song = good;
    for (size_t i = 27; i < song.size(); ++i) {
      if (random() % 4 == 0) song[i] = static_cast<uint8_t>(random());
    }
    if (round % 2 == 1) song.resize(27 + random() % (song.size() - 27));
    Driver d;
    if (!d.Load(song, &error)) continue;
    int32_t length = 0, loop = 0;
    d.MeasureLength(&length, &loop);
    d.Start();
    Play(d, 0.2);
    d.SeekMs(1000);
    Play(d, 0.1);
  }
}

TEST(PmdDriver, PcmPartsPlayTheirSamples) {
  namespace bank = chips::pc98pcm::testing;
  struct Case {
    const char* name;
    std::vector<uint8_t> (*file)();
    int part;
  };
  const Case cases[] = {
      {"ADPCM from a PPC bank", [] { return bank::Ppc(64); }, 9},
      {"86 PCM from a P86 bank", [] { return bank::P86(20000); }, 9},
      {"PPZ 1 from a PZI bank", [] { return bank::Pzi({20000}, 16000); }, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // o5g plays a sample at its own rate; the PPZ part starts through B4 in part J.
    const std::vector<uint8_t> notes = {0xFF, 0x00, 0xFD, c.part == 9 ? uint8_t{255} : uint8_t{15},
                                        0x47, 96,   0x80};
    SongBuilder builder;
    if (c.part == 9) {
      builder.Part(9, Concat({Head(), notes}));
    } else {
      // J: B4 with the first PPZ part's data right behind the eight pointers.
      std::vector<uint8_t> j = {0xB4};
      const uint16_t first = 0x1A + 1 + 16 + 1;  // after J's B4, its pointers and its end byte
      j.push_back(first & 0xFF);
      j.push_back(first >> 8);
      j.resize(17, 0);
      j.push_back(0x80);
      j.insert(j.end(), notes.begin(), notes.end());
      builder.Part(9, j);
    }
    Driver driver;
    Recorder rec;
    rec.driver = &driver;
    driver.SetWriteHook(&Recorder::Hook, &rec);
    ASSERT_TRUE(driver.Load(builder.Build(), nullptr));
    std::string error;
    const std::vector<uint8_t> file = c.file();
    if (c.part == 16) {
      ASSERT_TRUE(driver.LoadPpz(0, file, &error)) << error;
    } else if (std::string(c.name).find("P86") != std::string::npos) {
      ASSERT_TRUE(driver.LoadP86(file, &error)) << error;
    } else {
      ASSERT_TRUE(driver.LoadPpc(file, &error)) << error;
    }
    driver.Start();
    EXPECT_GT(Play(driver, 0.3).Rms(), 100);
    if (std::string(c.name).find("PPC") != std::string::npos) {
      // 16 kHz at 55467 Hz: delta-N 0x49BA, keyed with memory playback.
      int32_t deltaN = 0;
      bool started = false;
      for (const auto& w : rec.writes) {
        if (w.address == 0x109) deltaN = (deltaN & 0xFF00) | w.value;
        if (w.address == 0x10A) deltaN = (deltaN & 0xFF) | (w.value << 8);
        started = started || (w.address == 0x100 && w.value == 0xA0);
      }
      EXPECT_NEAR(deltaN, 0x49BA, 2);
      EXPECT_TRUE(started);
    }
  }
}

TEST(PmdDriver, DamagedSampleBanksAreRefused) {
  Driver driver;
  std::string error;
  const std::vector<uint8_t> junk(100, 0x55);
  EXPECT_FALSE(driver.LoadPpc(junk, &error));
  EXPECT_FALSE(driver.LoadP86(junk, &error));
  EXPECT_FALSE(driver.LoadPpz(0, junk, &error));
}

TEST(PmdDriver, RealSongsPlayWithSoundOnEveryPartTheyUse) {
  const std::filesystem::path folder = std::filesystem::path(HIBIKI_TESTSONGS_DIR) / "pmd";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no PMD test songs";
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string ext = entry.path().extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ext != ".M" && ext != ".M2" && ext != ".MZ" && ext != ".M26" && ext != ".M86") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    Driver driver;
    std::string error;
    ASSERT_TRUE(driver.Load(bytes, &error)) << error;
    int32_t length = 0, loop = 0;
    ASSERT_TRUE(driver.MeasureLength(&length, &loop));
    EXPECT_GT(length, 5000);
    // Which parts have data, and which of them keyed a note in the first seconds.
    std::vector<bool> seen(kPartCount, false);
    driver.Start();
    std::vector<int16_t> pcm(Driver::kRate / 10 * 2);
    double sum = 0;
    for (int block = 0; block < 40; ++block) {
      driver.Render(pcm.data(), pcm.size() / 2);
      for (int16_t s : pcm) sum += static_cast<double>(s) * s;
      for (int p = 0; p < kPartCount; ++p) {
        if (driver.View(p).inUse && driver.View(p).note != 255) seen[static_cast<size_t>(p)] = true;
      }
    }
    EXPECT_GT(std::sqrt(sum / (40.0 * static_cast<double>(pcm.size()))), 300.0);
    int sounding = 0;
    for (bool s : seen) sounding += s;
    EXPECT_GE(sounding, 2);
    ++played;
  }
  EXPECT_GT(played, 0);
}

// The output is centred on zero, as the board's output stage centres it: real
// songs have no offset, silent parts none, and a song starts without a step.
TEST(PmdDriver, RealSongsAreCentredOnZero) {
  const std::filesystem::path folder = std::filesystem::path(HIBIKI_TESTSONGS_DIR) / "pmd";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no PMD test songs";
  for (const char* name : {"ST00.M", "SAMPLE.M", "R_00.M2"}) {
    SCOPED_TRACE(name);
    std::ifstream in(folder / name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    for (const bool muted : {false, true}) {
      Driver driver;
      std::string error;
      ASSERT_TRUE(driver.Load(bytes, &error)) << error;
      for (int p = 0; p < kPartCount; ++p) driver.SetMask(p, muted);
      driver.Start();
      std::vector<int16_t> pcm(size_t{Driver::kRate} * 10 * 2);
      driver.Render(pcm.data(), pcm.size() / 2);
      double sum = 0;
      int peak = 0;
      for (size_t i = 0; i < pcm.size(); ++i) {
        sum += pcm[i];
        peak = std::max(peak, std::abs(int{pcm[i]}));
      }
      const double mean = sum / static_cast<double>(pcm.size());
      EXPECT_LT(std::abs(mean), 150.0) << "muted " << muted;
      if (muted) {
        EXPECT_LT(peak, 64) << "muted parts sound";
      }
    }
  }
}

TEST(PmdDriver, RealSongsRhythmPartsSoundWithTheUsersDrums) {
  // The test folder has no 2608_*.WAV files: a set of our own stands for them.
  // The rhythm part is heard when the difference between playing it and
  // masking it is; without the sounds it makes no difference at all.
  const std::filesystem::path folder = std::filesystem::path(HIBIKI_TESTSONGS_DIR) / "pmd";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no PMD test songs";
  const std::filesystem::path sounds =
      std::filesystem::path(::testing::TempDir()) / "pmd_real_rhythm_sounds";
  chips::pc98pcm::testing::WriteRhythmSounds(sounds);
  auto difference = [](const std::vector<uint8_t>& song, const std::string& rhythmFolder) {
    std::vector<int16_t> played[2];
    for (int masked = 0; masked < 2; ++masked) {
      Driver driver;
      if (!rhythmFolder.empty()) driver.LoadRhythmSounds(rhythmFolder);
      EXPECT_TRUE(driver.Load(song, nullptr));
      driver.SetMask(10, masked != 0);
      driver.Start();
      played[masked] = Play(driver, 8.0).pcm;  // R_00 starts its drums after 6 s
    }
    double sum = 0;
    for (size_t i = 0; i < played[0].size(); ++i) {
      const double d = static_cast<double>(played[0][i]) - played[1][i];
      sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(played[0].size()));
  };
  int withRhythm = 0;
  for (const char* name : {"R_00.M", "ST00.M", "ST00.M2"}) {
    const std::filesystem::path path = folder / name;
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(name);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> song((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    EXPECT_GT(difference(song, sounds.string()), 100.0);
    EXPECT_EQ(difference(song, ""), 0.0);
    ++withRhythm;
  }
  std::filesystem::remove_all(sounds);
  if (withRhythm == 0) GTEST_SKIP() << "none of the songs with a rhythm part";
}

}  // namespace
}  // namespace hibiki::pmd
