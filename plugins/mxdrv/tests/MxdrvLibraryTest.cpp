// SPDX-License-Identifier: GPL-3.0-or-later
// The mxdrv library as the MXDRVg adapter loads it: every entry point by name,
// the start codes, songs from buffers sounding exactly as through the Kagura
// library, the work areas in the arena, mutes, tempo keys, the PCM8 switch,
// length, playing from a time, stop and fade.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "SongBuilder.h"
#include "abi/KaguraEntryPoints.h"
#include "abi/MxdrvEntryPoints.h"

namespace {

namespace fs = std::filesystem;
namespace mx = hibiki::mxdrv;
using hibiki::mdx::test::BuildMdx;
using hibiki::mdx::test::BuildPdx;
using hibiki::mdx::test::SineVoice;
using hibiki::mdx::test::SongLayout;

constexpr int32_t kMdxMax = 524288;
constexpr int32_t kPdxMax = 2097152;

// Copies the bytes because a field in the byte arena need not be aligned for T.
template <typename T>
T Read(const uint8_t* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The body of an MDX file: the bytes after the PDX name's zero.
size_t BodyStart(const std::vector<uint8_t>& file) {
  // Steps over the title up to 0D 0A 1A, then over the PDX name. There is no bounds check, so the
  // file must hold both the marker and the zero.
  size_t p = 0;
  while (!(file[p] == 0x0D && file[p + 1] == 0x0A && file[p + 2] == 0x1A)) ++p;
  p += 3;
  while (file[p] != 0) ++p;
  return p + 1;
}

// Puts the library's fixed header in place of the title and PDX name, so the library gets the body
// alone and the bank has to be passed separately.
std::vector<uint8_t> MdxBuffer(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> b(std::begin(mx::kMdxHeader), std::end(mx::kMdxHeader));
  b.insert(b.end(), file.begin() + static_cast<std::ptrdiff_t>(BodyStart(file)), file.end());
  return b;
}

std::vector<uint8_t> PdxBuffer(const std::vector<uint8_t>& bank) {
  std::vector<uint8_t> b(std::begin(mx::kPdxHeader), std::end(mx::kPdxHeader));
  b.insert(b.end(), bank.begin(), bank.end());
  return b;
}

// FM track A (two notes, tempo 200), ADPCM track P and PCM8 track Q.
std::vector<uint8_t> Song(bool loops = false) {
  SongLayout s;
  s.tracks = 16;
  s.pdx = "kit";
  // The tests rely on these bytes: tempo 200, voice 1, volume 12, pan 2. A length byte is one less
  // than the ticks, so each 47 lasts 48 ticks and the two notes 96.
  std::vector<uint8_t> a = {0xE8, 0xFF, 200,       0xFD, 1,         0xFB, 12,
                            0xFC, 2,    0x80 + 54, 47,   0x80 + 58, 47};
  // A non-zero offset after 0xF1 sends the track back, so it does not end by itself; a zero ends
  // it.
  if (loops)
    a.insert(a.end(), {0xF1, 0xFF, 0xF8});
  else
    a.insert(a.end(), {0xF1, 0x00});
  // The index is the track: 0 is A, 8 is P and 9 is Q. The length 95 gives P and Q 96 ticks, as
  // long as the two notes of A.
  s.data = {a,
            {},
            {},
            {},
            {},
            {},
            {},
            {},
            {0xFB, 10, 0x80, 95, 0xF1, 0x00},
            {0xFB, 8, 0x81, 95, 0xF1, 0x00}};
  s.voices = {SineVoice(0, 0x20), SineVoice(1, 0x08)};
  return BuildMdx(s);
}

// Takes both channels together, and gives 0 for an empty buffer instead of dividing by zero.
double Rms(const std::vector<int16_t>& s) {
  double acc = 0;
  for (int16_t v : s) acc += double(v) * v;
  return s.empty() ? 0 : std::sqrt(acc / double(s.size()));
}

// Builds the type and the looked-up string from one name so that they cannot differ. It uses
// handle_, so it works only inside the fixture.
#define Fn(name) Bind<decltype(&::name)>(handle_, #name)

// Each test loads the library, starts a player at 62500 Hz with the two buffer limits and ends it
// again. The helpers reach the library only through looked-up entry points and the work areas.
class MxdrvLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen((std::string(HIBIKI_PLUGIN_DIR) + "/mxdrv.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    ASSERT_EQ(Fn(MXDRV_Start)(62500, 0, 5, 0, kMdxMax, kPdxMax, 0), 0);
    base_ = Fn(MXDRV_GetArenaBase)();
    ASSERT_NE(base_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when the handle may still be null.
    if (handle_ != nullptr) {
      Fn(MXDRV_End)();
      dlclose(handle_);
    }
  }
  // Takes the handle as an argument so that the tests can bind names from other libraries too.
  template <typename F>
  static F Bind(void* handle, const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
  // The buffers are members, so they stay alive after the call. An empty bank is passed as null
  // with size 0.
  void Play(const std::vector<uint8_t>& file, const std::vector<uint8_t>& bank = {}) {
    mdx_ = MdxBuffer(file);
    pdx_ = bank.empty() ? std::vector<uint8_t>() : PdxBuffer(bank);
    Fn(MXDRV_Play)(mdx_.data(), static_cast<int32_t>(mdx_.size()),
                   pdx_.empty() ? nullptr : pdx_.data(), static_cast<int32_t>(pdx_.size()));
  }
  std::vector<int16_t> Render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    Fn(MXDRV_GetPCM)(out.data(), frames);
    return out;
  }
  uint8_t* Work(int area) { return static_cast<uint8_t*>(Fn(MXDRV_GetWork)(area)); }
  // Channels 0 to 8 lie in area 0 and the rest in area 1, so channel 9 is the first record there.
  uint8_t* Channel(int c) {
    return c <= 8 ? Work(0) + c * mx::kChannelRecordSize
                  : Work(1) + (c - 9) * mx::kChannelRecordSize;
  }
  uint8_t* Global() { return Work(2); }
  // The function number comes first and its argument second; the other 14 words are zero.
  void Call(int32_t function, int32_t argument) {
    int32_t block[16] = {function, argument};
    Fn(MXDRV)(block);
  }

  void* handle_ = nullptr;
  uint8_t* base_ = nullptr;
  std::vector<uint8_t> mdx_, pdx_;
};

TEST_F(MxdrvLibrary, ExportsEveryEntryPoint) {
  for (const char* name :
       {"MXDRV_Start", "MXDRV_End", "MXDRV_GetPCM", "MXDRV_Play", "MXDRV_GetWork", "MXDRV",
        "MXDRV_MeasurePlayTime", "MXDRV_PlayAt", "MXDRV_TotalVolume", "MXDRV_GetArenaBase"}) {
    EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  }
}

TEST_F(MxdrvLibrary, StartReportsItsFailures) {
  struct Case {
    int32_t rate, mdxMax, pdxMax, code;
  };
  // The memory cases cover a zero, a negative and a far too large buffer size.
  const Case cases[] = {
      {44100, kMdxMax, kPdxMax, 10099},  // X68Sound plays at the OPM's rate only
      {62500, 0, kPdxMax, mx::kErrorMemory},
      {62500, kMdxMax, -1, mx::kErrorMemory},
      {62500, 1 << 30, kPdxMax, mx::kErrorMemory},
  };
  // SetUp has already started the player, so each case is a second start. The null work area shows
  // that a failed start leaves no earlier player behind.
  for (const Case& c : cases) {
    EXPECT_EQ(Fn(MXDRV_Start)(c.rate, 0, 5, 0, c.mdxMax, c.pdxMax, 0), c.code)
        << c.rate << " " << c.mdxMax;
    EXPECT_EQ(Fn(MXDRV_GetWork)(2), nullptr);
  }

  // A copy of the library alone in a folder finds no X68Sound; a library by that
  // name without its entry points is refused too.
  const fs::path dir = fs::temp_directory_path() / ("mxdrv-alone-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The library looks for X68Sound in its own folder, so a copy elsewhere is needed. Being another
  // file, it is loaded as a separate instance beside the one in handle_.
  fs::copy_file(fs::path(HIBIKI_PLUGIN_DIR) / "mxdrv.so", dir / "mxdrv.so",
                fs::copy_options::overwrite_existing);
  void* alone = dlopen((dir / "mxdrv.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(alone, nullptr) << dlerror();
  auto start = Bind<decltype(&::MXDRV_Start)>(alone, "MXDRV_Start");
  EXPECT_EQ(start(62500, 0, 5, 0, kMdxMax, kPdxMax, 0), mx::kErrorX68SoundLoad);
  // Kagura.so loads well but lacks the X68Sound names, so the start gets past loading and fails at
  // binding. The same instance is used, which shows that each start tries to load again.
  fs::copy_file(fs::path(HIBIKI_PLUGIN_DIR) / "Kagura.so", dir / "X68Sound.so",
                fs::copy_options::overwrite_existing);
  EXPECT_EQ(start(62500, 0, 5, 0, kMdxMax, kPdxMax, 0), mx::kErrorX68SoundApi);
  dlclose(alone);
  // With an error code a failed clean-up does not throw and so cannot fail the test.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST_F(MxdrvLibrary, SongsSoundExactlyAsThroughKagura) {
  const auto file = Song();
  const auto bank = BuildPdx(4, 4000, 0x17);
  Play(file, bank);

  const fs::path dir = fs::temp_directory_path() / ("mxdrv-kagura-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so the data is on disk
  // before Kagura opens the file.
  std::ofstream(dir / "song.mdx", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  std::ofstream(dir / "kit.pdx", std::ios::binary)
      .write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
  void* kagura =
      dlopen((std::string(HIBIKI_PLUGIN_DIR) + "/Kagura.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(kagura, nullptr) << dlerror();
  ASSERT_TRUE(Bind<decltype(&::Kagura_Init)>(kagura, "Kagura_Init")(62500, 200));
  Bind<decltype(&::Kagura_SetPlus17Mode)>(kagura, "Kagura_SetPlus17Mode")(1);
  Bind<decltype(&::Kagura_SetMarcuryVolume)>(kagura, "Kagura_SetMarcuryVolume")(1024);
  Bind<decltype(&::Kagura_SetADPCMSRCMode)>(kagura, "Kagura_SetADPCMSRCMode")(2);
  ASSERT_TRUE(
      Bind<decltype(&::Kagura_MDXLoad)>(kagura, "Kagura_MDXLoad")((dir / "song.mdx").c_str()));
  ASSERT_TRUE(
      Bind<decltype(&::Kagura_PDXLoad)>(kagura, "Kagura_PDXLoad")((dir / "kit.pdx").c_str()));
  Bind<decltype(&::Kagura_MDXReset)>(kagura, "Kagura_MDXReset")();
  auto kaguraPcm = Bind<decltype(&::Kagura_GetPCM)>(kagura, "Kagura_GetPCM");

  // 40 blocks of 3125 frames are 125000 frames or 2 s. The notes last 96 * 896 = 86016 frames, so
  // the comparison runs past their end.
  for (int block = 0; block < 40; ++block) {
    std::vector<int16_t> expected(2 * 3125);
    kaguraPcm(expected.data(), 3125, 1.0);
    const auto got = Render(3125);
    ASSERT_EQ(got, expected) << "block " << block;
    // Two silent outputs would be equal as well. Block 2 lies 100 to 150 ms in, during the first
    // note.
    if (block == 2) {
      EXPECT_GT(Rms(got), 100.0);
    }
  }
  Bind<decltype(&::Kagura_FreeMemory)>(kagura, "Kagura_FreeMemory")();
  dlclose(kagura);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST_F(MxdrvLibrary, WorkAreasDescribeThePlayingSong) {
  Play(Song(), BuildPdx(4, 4000));
  Render(2000);
  const uint8_t* g = Global();
  EXPECT_EQ(g[mx::kGlTempo], 200);
  EXPECT_EQ(g[mx::kGlEnded], 0);
  const uint8_t* a = Channel(0);
  EXPECT_TRUE(a[mx::kChFlags] & 0x08);
  EXPECT_EQ(a[mx::kChPan] >> 6, 2);
  EXPECT_EQ(a[mx::kChVolume], 12);
  // The note field counts 64 steps to a semitone: 54 * 64 = 3456.
  EXPECT_EQ(Read<uint16_t>(a + mx::kChNote), 54 * 64);
  // Pointers are arena offsets: the song data and the voice in the copied buffer.
  const uint32_t data = Read<uint32_t>(a + mx::kChDataPointer);
  const uint32_t voice = Read<uint32_t>(a + mx::kChVoicePointer);
  const uint32_t table = Read<uint32_t>(g + mx::kGlVoiceTable);
  ASSERT_NE(data, 0u);
  ASSERT_NE(table, 0u);
  // 2000 frames are little more than two ticks of 896, so the first note of 48 ticks still sounds
  // and the pointer already stands on the second.
  EXPECT_EQ(base_[data], 0x80 + 58) << "the next command of track A";
  // Voice records are 27 bytes long, so the second one starts 27 bytes into the table.
  EXPECT_EQ(voice - table, 27u);
  EXPECT_EQ(base_[voice], 1) << "voice record 1";
  const uint8_t* q = Channel(9);
  EXPECT_TRUE(q[mx::kChFlags] & 0x08);
  EXPECT_EQ(Channel(3)[mx::kChFlags] & 0x08, 0);

  // Play time counts 1024 OPM clocks per step: 2000 frames = 125 steps.
  EXPECT_EQ(Read<uint32_t>(g + mx::kGlPlayTime), 125u);
}

TEST_F(MxdrvLibrary, MaskKeysAndPcm8SwitchTakeEffectAtTheNextBlock) {
  SongLayout fm;
  // The length 0xFF gives 256 ticks, about 3.7 s at this tempo, so no check below is met merely
  // because the note has ended.
  fm.data = {{0xFF, 200, 0xFD, 0, 0xFB, 15, 0x80 + 54, 0xFF, 0xF1, 0x00}};
  fm.voices = {SineVoice(0)};
  Play(BuildMdx(fm));
  EXPECT_GT(Rms(Render(4000)), 500.0);
  uint16_t mask = 1;
  std::memcpy(Global() + mx::kGlChannelMask, &mask, 2);
  // This block is thrown away, since the note may still be dying away in it.
  Render(4000);
  EXPECT_LT(Rms(Render(4000)), 1.0);

  // Held keys: faster and the large step run more ticks in the same time.
  Play(BuildMdx(fm));
  Render(62500);
  const uint32_t normal = Read<uint32_t>(Global() + mx::kGlClock);
  Play(BuildMdx(fm));
  Work(3)[mx::kKeyFaster] = 1;
  Work(3)[mx::kKeyLargeStep] = 1;
  Render(62500);
  // The large step is the tempo offset 64: twice the speed, timer B 200 sounding as 228.
  EXPECT_NEAR(Read<uint32_t>(Global() + mx::kGlClock), 2.0 * normal, 2.0);
  EXPECT_EQ(Global()[mx::kGlTempo], 228);
  std::memset(Work(3), 0, 4);
  // The exact offset beside the keys wins over them.
  Play(BuildMdx(fm));
  // The opposite sign halves the speed, although the faster key is held as well.
  const int32_t exact = -64;
  std::memcpy(Work(3) + mx::kKeyTempoOffset, &exact, sizeof exact);
  Work(3)[mx::kKeyFaster] = 1;
  Render(62500);
  EXPECT_NEAR(Read<uint32_t>(Global() + mx::kGlClock), 0.5 * normal, 2.0);
  std::memset(Work(3), 0, 8);

  // The PCM8 switch off silences channels Q..W.
  SongLayout pcm;
  pcm.tracks = 16;
  pcm.data = {
      {0xE8, 0xF1, 0x00}, {}, {}, {}, {}, {}, {}, {}, {}, {0xFB, 15, 0x81, 0xFF, 0xF1, 0x00}};
  // Lifts the mask set above, so that silence below can come only from the switch.
  mask = 0;
  std::memcpy(Global() + mx::kGlChannelMask, &mask, 2);
  Play(BuildMdx(pcm), BuildPdx(4, 20000, 0x71));
  EXPECT_GT(Rms(Render(4000)), 50.0);
  Work(5)[0] = 0;
  Play(BuildMdx(pcm), BuildPdx(4, 20000, 0x71));
  EXPECT_LT(Rms(Render(4000)), 1.0);
  Work(5)[0] = 1;
}

TEST_F(MxdrvLibrary, LengthPlayingFromATimeStopAndFade) {
  const auto file = Song();
  const auto buffer = MdxBuffer(file);
  // Two notes of 48 ticks at timer B 200: 96 ticks of 896 frames.
  const int32_t ms = Fn(MXDRV_MeasurePlayTime)(buffer.data(), static_cast<int32_t>(buffer.size()),
                                               nullptr, 0, 2, 1);
  // 96 * 896 frames at 62500 Hz are 1376.3 ms.
  EXPECT_NEAR(ms, 96 * 896 * 1000.0 / 62500, 1.0);

  Play(Song(true));
  Fn(MXDRV_PlayAt)(1000, 99, 1);
  // A step of 1024 clocks at 4 MHz is 0.256 ms, so 1000 ms are about 3906 steps.
  EXPECT_NEAR(Read<uint32_t>(Global() + mx::kGlPlayTime) * 1024.0 / 4000, 1000.0, 15.0);
  // 1000 ms are 62500 frames, or nearly 70 ticks of 896.
  EXPECT_GT(Read<uint32_t>(Global() + mx::kGlClock), 60u);

  Call(mx::kFunctionFade, 0);
  // Waits at most 40 blocks of 100 ms. The song loops, so only the fade can end it.
  for (int i = 0; i < 40 && Global()[mx::kGlEnded] == 0; ++i) Render(6250);
  EXPECT_EQ(Global()[mx::kGlEnded], 1) << "a fade ends the song";

  Play(Song(true));
  Render(1000);
  Call(mx::kFunctionStop, 0);
  // Checked before rendering: the stop shows in the work area at once.
  EXPECT_EQ(Global()[mx::kGlEnded], 1);
  EXPECT_LT(Rms(Render(1000)), 1.0);
}

TEST_F(MxdrvLibrary, BuffersThatAreNoSongPlayNothing) {
  const uint8_t shortBuffer[4] = {0, 0, 0, 0};
  Fn(MXDRV_Play)(shortBuffer, 4, nullptr, 0);
  EXPECT_EQ(Global()[mx::kGlEnded], 1);
  std::vector<uint8_t> badOffset = MdxBuffer(Song());
  // Only this header byte differs from a song that plays, so the refusal must come from it.
  badOffset[6] = 0xFF;
  Fn(MXDRV_Play)(badOffset.data(), static_cast<int32_t>(badOffset.size()), nullptr, 0);
  EXPECT_EQ(Global()[mx::kGlEnded], 1);
  // One byte above the limit given at the start, with a valid header, so that only the size is
  // wrong.
  std::vector<uint8_t> huge(kMdxMax + 1, 0);
  std::copy(std::begin(mx::kMdxHeader), std::end(mx::kMdxHeader), huge.begin());
  Fn(MXDRV_Play)(huge.data(), static_cast<int32_t>(huge.size()), nullptr, 0);
  EXPECT_EQ(Global()[mx::kGlEnded], 1);
  EXPECT_LT(Rms(Render(2000)), 1.0);
  EXPECT_EQ(Fn(MXDRV_GetWork)(4), nullptr);
}

}  // namespace
