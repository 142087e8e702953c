// SPDX-License-Identifier: GPL-3.0-or-later
// The PMDWin library as the PMD adapter loads it: every entry point by name, the
// load codes for sample files, the folder search, the work area in the arena,
// tempo through the work area, length, memo strings and masks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PmdSongBuilder.h"
#include "abi/PmdWinEntryPoints.h"

namespace {

namespace fs = std::filesystem;
namespace pw = hibiki::pmdwin;
using hibiki::pmd::testing::SongBuilder;

// Exercises the built PMDWin.so from outside, opening it with dlopen and calling it through
// symbols looked up by name. The fixture gives each test a temporary folder and resets the
// player's rate and folder list. Tests build a short two-part song, write it there, load and start
// it, then judge the result by return codes, loudness, positions and the bytes of the arena.
// Rendering is what moves the song on, so the order and size of the render calls decide the
// positions that are checked.
const char* const kNames[] = {"getversion",
                              "getinterfaceversion",
                              "pmd_CoCreateInstance",
                              "pmdwininit",
                              "loadrhythmsample",
                              "setpcmdir",
                              "setpcmrate",
                              "setppzrate",
                              "setppsuse",
                              "setrhythmwithssgeffect",
                              "setpmd86pcmmode",
                              "getpmd86pcmmode",
                              "music_load",
                              "music_load2",
                              "music_start",
                              "music_stop",
                              "fadeout",
                              "fadeout2",
                              "getpcmdata",
                              "setfmcalc55k",
                              "setppsinterpolation",
                              "setp86interpolation",
                              "setppzinterpolation",
                              "getmemo",
                              "getmemo2",
                              "getmemo3",
                              "fgetmemo",
                              "fgetmemo2",
                              "fgetmemo3",
                              "getmusicfilename",
                              "getpcmfilename",
                              "getppcfilename",
                              "getppsfilename",
                              "getp86filename",
                              "getppzfilename",
                              "ppc_load",
                              "pps_load",
                              "p86_load",
                              "ppz_load",
                              "maskon",
                              "maskoff",
                              "setfmvoldown",
                              "setssgvoldown",
                              "setrhythmvoldown",
                              "setadpcmvoldown",
                              "setppzvoldown",
                              "getfmvoldown",
                              "getfmvoldown2",
                              "getssgvoldown",
                              "getssgvoldown2",
                              "getrhythmvoldown",
                              "getrhythmvoldown2",
                              "getadpcmvoldown",
                              "getadpcmvoldown2",
                              "getppzvoldown",
                              "getppzvoldown2",
                              "setpos",
                              "setpos2",
                              "getpos",
                              "getpos2",
                              "getlength",
                              "getlength2",
                              "getloopcount",
                              "setfmwait",
                              "setssgwait",
                              "setrhythmwait",
                              "setadpcmwait",
                              "getopenwork",
                              "getpartwork",
                              "getarenabase"};

// Copies the bytes out, so the field needs no particular alignment.
int32_t Read32(const uint8_t* at) {
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// An entry point of the loaded library, typed by its declaration.
#define Fn(name) Bind<decltype(&::name)>(#name)

// Holds the library handle and a folder named after the process id, so test processes running side
// by side do not share files.
class PmdWinLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ =
        dlopen((std::string(HIBIKI_PLUGIN_DIR) + "/PMDWin.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    folder_ = fs::temp_directory_path() / ("pmdwin_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "samples");
    // The player is a static object inside the library, and dlclose need not unload it, so
    // settings of an earlier test are reset here.
    Fn(pmdwininit)(nullptr);
    Fn(setpcmrate)(55467);
    // The folder list ends at an empty name, so this one clears it.
    const char* none[] = {""};
    Fn(setpcmdir)(none);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed dlopen, and the handle is null then.
    if (handle_ != nullptr) dlclose(handle_);
    std::error_code ec;
    // The error code overload keeps a failed cleanup from throwing out of the test.
    fs::remove_all(folder_, ec);
  }
  template <typename F>
  F Bind(const char* name) {
    // F is the pointer type of the declared function, so arguments are checked at compile time. A
    // missing symbol gives null.
    return reinterpret_cast<F>(dlsym(handle_, name));
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = folder_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned. Folders in the name must already exist.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // Part A plays notes 0x39 and 0x40 for 48 ticks each and part G plays 0x45 for 96, so both last
  // 96 ticks. The tests below rely on these numbers and on tempo 120, voice 1 and volume 0x7F.
  static std::vector<uint8_t> Song(std::vector<std::string> strings = {}) {
    return SongBuilder()
        .Part(0, {0xFC, 0xFF, 120, 0xFF, 0x01, 0xFD, 0x7F, 0xF6, 0x39, 48, 0x40, 48, 0x80})
        .Part(6, {0xFD, 15, 0x45, 96, 0x80})
        .Strings(std::move(strings))
        .Build();
  }

  // Also advances the song by that many frames, which is why some callers ignore the result. The
  // mean is taken over both channels; frames must be above 0.
  double RenderRms(int32_t frames) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    Fn(getpcmdata)(pcm.data(), frames);
    double sum = 0;
    for (int16_t s : pcm) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(pcm.size()));
  }

  void* handle_ = nullptr;
  fs::path folder_;
};

TEST_F(PmdWinLibrary, ExportsEveryEntryPointAndAnAcceptedInterfaceVersion) {
  for (const char* name : kNames) EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  const int32_t version = Fn(getinterfaceversion)();
  EXPECT_GE(version, 21);
  EXPECT_LT(version, 200);
  EXPECT_NE(version, 30);
  // Points at itself so that it starts out non-null; the null check below then proves the call
  // cleared it.
  void* object = &object;
  EXPECT_NE(Fn(pmd_CoCreateInstance)(nullptr, nullptr, 0, nullptr, &object), 0);
  EXPECT_EQ(object, nullptr);
}

// Each case loads a song naming samples as PPZ, PPS, PCM, with or without files in place, and
// compares the returned code.
TEST_F(PmdWinLibrary, LoadCodesForSongsAndSampleFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> strings;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    int32_t code;
  };
  // Readable bytes that are no sample bank, so a file that is found gives a broken code instead of
  // a missing one.
  const std::vector<uint8_t> junk(64, 0x11);
  const Case cases[] = {
      {"no samples", {}, {}, 0},
      {"PPC missing", {"", "", "VOICE.PPC"}, {}, 3},
      {"P86 missing", {"", "", "VOICE.P86"}, {}, 4},
      {"PPS missing", {"", "DRUM.PPS"}, {}, 5},
      {"PPZ1 missing", {"BANK.PZI"}, {}, 6},
      {"PPC broken", {"", "", "VOICE.PPC"}, {{"voice.ppc", junk}}, 8},
      {"P86 broken", {"", "", "VOICE.P86"}, {{"samples/VOICE.P86", junk}}, 9},
      {"PPZ1 broken", {"BANK.PZI"}, {{"samples/bank.pzi", junk}}, 11},
      {"path in a name stays inside",
       {"", "", "../outside/VOICE.PPC"},
       {{"outside/VOICE.PPC", junk}},
       3},
  };
  // Kept in a named string because the list below holds only a pointer into it.
  const std::string samples = (folder_ / "samples").string();
  const char* folders[] = {samples.c_str(), ""};
  Fn(setpcmdir)(folders);
  fs::create_directories(folder_ / "song");
  fs::create_directories(folder_ / "outside");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // voice.ppc goes beside the song and the rest keep their paths, so both search places are
    // covered. The lower-case files also show that the case of a name does not matter: code 8 can
    // only appear once the file was found.
    for (const auto& [name, bytes] : c.files)
      Write(name == "voice.ppc" ? "song/voice.ppc" : name, bytes);
    const std::string song = Write("song/SONG.M2", Song(c.strings));
    EXPECT_EQ(Fn(music_load)(song.c_str()), c.code);
    // Every code that plays leaves a playable song.
    Fn(music_start)();
    EXPECT_GT(RenderRms(20000), 100);
    // A leftover would change later cases: with song/voice.ppc still there, "P86 broken" would
    // find it in the song's folder first and report 8 instead of 9.
    for (const auto& [name, bytes] : c.files)
      fs::remove(folder_ / (name == "voice.ppc" ? "song/voice.ppc" : name));
  }
  EXPECT_EQ(Fn(music_load)((folder_ / "absent.m").string().c_str()), 1);
  // The file opens and reads but holds no song, hence 2 rather than 1.
  EXPECT_EQ(Fn(music_load)(Write("text.m", std::vector<uint8_t>(100, 'x')).c_str()), 2);
  EXPECT_EQ(Fn(music_load)(nullptr), 1);
}

TEST_F(PmdWinLibrary, WorkAreaShowsPartsInTheArena) {
  const std::string song = Write("SONG.M", Song());
  ASSERT_EQ(Fn(music_load)(song.c_str()), 0);
  Fn(music_start)();
  // 4000 frames are about 7 ticks of 576 samples, well inside the first note of 48 ticks.
  RenderRms(4000);
  const auto* work = static_cast<const uint8_t*>(Fn(getopenwork)());
  const uint8_t* base = Fn(getarenabase)();
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(Read32(work + pw::kWorkPlaying), 1);
  EXPECT_EQ(Read32(work + pw::kWorkSongTempo), 120);
  EXPECT_EQ(Read32(work + pw::kWorkTempo), 120);
  // Part A (record 0) plays note 0x39 with voice 1; its data pointer reaches the song bytes.
  const uint8_t* a = base + Read32(work + 0);
  EXPECT_EQ(a[pw::kPartNote], 0x39);
  EXPECT_EQ(Read32(a + pw::kPartVoice), 1);
  EXPECT_EQ(Read32(a + pw::kPartVolume), 0x7F);
  EXPECT_GT(Read32(a + pw::kPartLength), 0);
  const uint8_t* data = base + Read32(a + pw::kPartData);
  EXPECT_EQ(data[0], 0x40);  // the next note of the part
  // The direct call and the offset table must lead to the same record.
  EXPECT_EQ(Fn(getpartwork)(0), a);
  // SSG 1 (record 6) plays 0x45 at volume 15; part B (record 1) has nothing.
  const uint8_t* g = base + Read32(work + 4 * 6);
  EXPECT_EQ(g[pw::kPartNote], 0x45);
  const uint8_t* b = base + Read32(work + 4 * 1);
  // An unused part shows data offset 0 and length -1.
  EXPECT_EQ(Read32(b + pw::kPartData), 0);
  EXPECT_LT(Read32(b + pw::kPartLength), 0);

  // A tempo written into the work area is taken at the next render.
  const int32_t before = Fn(getpos2)();
  // One second at 576 samples a tick is about 96 ticks; at the doubled tempo the same stretch
  // should give about twice that.
  RenderRms(55467);
  const int32_t normal = Fn(getpos2)() - before;
  const int32_t doubled = 240;
  // Written straight into the arena, as the adapter does. The next getpcmdata call notices it
  // differs from the published 120.
  std::memcpy(const_cast<uint8_t*>(work) + pw::kWorkTempo, &doubled, 4);
  RenderRms(55467);
  const int32_t fast = Fn(getpos2)() - before - normal;
  EXPECT_NEAR(static_cast<double>(fast) / normal, 2.0, 0.15);
  EXPECT_EQ(Read32(work + pw::kWorkTempo), 240);
  // Only the current tempo follows the write; the song's own tempo stays as it was.
  EXPECT_EQ(Read32(work + pw::kWorkSongTempo), 120);

  Fn(music_stop)();
  work = static_cast<const uint8_t*>(Fn(getopenwork)());
  EXPECT_EQ(Read32(work + pw::kWorkPlaying), 0);
}

TEST_F(PmdWinLibrary, LengthPositionLoopsMasksAndFade) {
  const std::string song = Write("SONG.M", Song());
  int32_t length = 0, loop = 0;
  ASSERT_NE(Fn(getlength)(song.c_str(), &length, &loop), 0);
  // t120: 576 samples a tick; 96 ticks to the loop, 96 ticks round it.
  EXPECT_NEAR(length, 96 * 576 * 1000.0 / 55467, 15);
  // 96 * 576 = 55296 samples, about 997 ms. The tolerance of 15 ms is a little more than one tick
  // of 10.4 ms.
  EXPECT_NEAR(loop, 96 * 576 * 1000.0 / 55467, 15);
  EXPECT_EQ(Fn(getlength)((folder_ / "absent.m").string().c_str(), &length, &loop), 0);

  ASSERT_EQ(Fn(music_load)(song.c_str()), 0);
  Fn(music_start)();
  Fn(setpos)(2500);
  EXPECT_NEAR(Fn(getpos)(), 2500, 2);
  RenderRms(55467);
  // 55467 frames are one second, so 2500 becomes 3500 ms.
  EXPECT_NEAR(Fn(getpos)(), 3500, 2);
  // One pass takes about 997 ms, so 3500 ms lies beyond the third pass.
  EXPECT_GE(Fn(getloopcount)(), 2);

  // Both parts masked: silence; unmasked: sound again at the next notes.
  Fn(maskon)(0);
  Fn(maskon)(6);
  // Seeking to the start makes both parts begin their notes again under the new masks.
  Fn(setpos)(0);
  EXPECT_LT(RenderRms(20000), 20);
  Fn(maskoff)(0);
  Fn(maskoff)(6);
  Fn(setpos)(0);
  EXPECT_GT(RenderRms(20000), 100);

  Fn(fadeout2)(200);
  // A quarter second, 250 ms, outlasts the 200 ms fade, so the next block must be exactly silent.
  RenderRms(55467 / 4);
  EXPECT_EQ(RenderRms(1000), 0);
  // The end of a fade also stops the player, not just the sound.
  EXPECT_EQ(Read32(static_cast<const uint8_t*>(Fn(getopenwork)()) + pw::kWorkPlaying), 0);
}

TEST_F(PmdWinLibrary, MemoStringsFromDataAndFiles) {
  const std::vector<uint8_t> bytes = Song({"A.PZI", "B.PPS", "C.PPC", "Song title", "Composer",
                                           "Arranger", "\x1b[32mgreen memo", "memo 2"});
  const std::string song = Write("MEMO.M", bytes);
  // 1024 characters at most plus the terminator.
  char buffer[1025];
  const auto size = static_cast<int32_t>(bytes.size());
  EXPECT_STREQ(Fn(getmemo3)(buffer, bytes.data(), size, 1), "Song title");
  EXPECT_STREQ(Fn(getmemo3)(buffer, bytes.data(), size, 3), "Arranger");
  // getmemo2 counts from the first memo after the arranger and strips the escape sequence; getmemo
  // below reads the same string as number 4 and keeps it.
  EXPECT_STREQ(Fn(getmemo2)(buffer, bytes.data(), size, 1), "green memo");
  EXPECT_STREQ(Fn(getmemo)(buffer, bytes.data(), size, 4), "\x1b[32mgreen memo");
  // Only 10 bytes are passed, too few to reach the string table, so the text comes back empty.
  EXPECT_STREQ(Fn(getmemo3)(buffer, bytes.data(), 10, 1), "");
  // The sample names sit below the title: -2 is PPZ, -1 is PPS and 0 is PCM.
  ASSERT_NE(Fn(fgetmemo3)(buffer, song.c_str(), -2), 0);
  EXPECT_STREQ(buffer, "A.PZI");
  Fn(fgetmemo3)(buffer, song.c_str(), -1);
  EXPECT_STREQ(buffer, "B.PPS");
  Fn(fgetmemo3)(buffer, song.c_str(), 0);
  EXPECT_STREQ(buffer, "C.PPC");
  EXPECT_EQ(Fn(fgetmemo3)(buffer, (folder_ / "absent.m").string().c_str(), 1), 0);
  // A null file name reads the loaded song.
  Fn(music_load)(song.c_str());
  Fn(fgetmemo3)(buffer, nullptr, 2);
  EXPECT_STREQ(buffer, "Composer");
  Fn(getmusicfilename)(buffer);
  EXPECT_EQ(std::string(buffer), song);
}

TEST_F(PmdWinLibrary, RendersAtAnotherRate) {
  const std::string song = Write("SONG.M", Song());
  // Differs from the native rate, so rendering goes through the interpolation.
  Fn(setpcmrate)(44100);
  ASSERT_EQ(Fn(music_load)(song.c_str()), 0);
  Fn(music_start)();
  // 44100 output frames must draw about 55467 native ones; if frames were passed one for one, the
  // position would stop near 795 ms.
  RenderRms(44100);
  // One second at 44100 Hz is one second of song.
  EXPECT_NEAR(Fn(getpos)(), 1000, 3);
  Fn(setpcmrate)(55467);
}

}  // namespace
