// SPDX-License-Identifier: GPL-3.0-or-later
// The WinFMP library as the FMP adapter loads it: every entry point by name, the
// load codes for songs and sample banks, the folder search, the work area and
// part records in the arena, tempo through the work area, comments, bank names,
// length, position, masks and the fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FmpAssembler.h"
#include "abi/WinFmpEntryPoints.h"

namespace {

namespace fs = std::filesystem;
namespace wf = hibiki::winfmp;

// Opens the built WinFMP.so at run time and drives it through its C entry points, so a wrong
// export name or signature shows up here as it would in a host. The fixture gives each test a
// freshly opened handle, a temporary folder, the 55467 Hz rate and an empty sample folder list.
// Songs are assembled from short text listings, written to that folder or passed from memory, then
// loaded, started and rendered in that order. Results are read from return codes, filled buffers,
// rendered samples and the raw bytes of the work area. The table below holds the names the export
// test looks up one by one.
const char* const kNames[] = {"fmp_getversion",
                              "fmp_getinterfaceversion",
                              "fmp_CoCreateInstance",
                              "fmp_init",
                              "fmp_load",
                              "fmp_load2",
                              "fmp_start",
                              "fmp_stop",
                              "fmp_getpcmdata",
                              "fmp_maskon",
                              "fmp_maskoff",
                              "fmp_loadrhythmsample",
                              "fmp_setpcmdir",
                              "fmp_setpcmrate",
                              "fmp_setppzrate",
                              "fmp_fadeout",
                              "fmp_fadeout2",
                              "fmp_setfmcalc55k",
                              "fmp_setppzinterpolation",
                              "fmp_setadpcmppz8emulate",
                              "fmp_getcomment",
                              "fmp_getcomment2",
                              "fmp_getcomment3",
                              "fmp_fgetcomment",
                              "fmp_fgetcomment2",
                              "fmp_fgetcomment3",
                              "fmp_getdefinedpcmfilename",
                              "fmp_getdefinedppzfilename",
                              "fmp_fgetdefinedpcmfilename",
                              "fmp_fgetdefinedppzfilename",
                              "fmp_getmusicfilename",
                              "fmp_getpcmfilename",
                              "fmp_getppzfilename",
                              "fmp_setfmvoldown",
                              "fmp_setssgvoldown",
                              "fmp_setrhythmvoldown",
                              "fmp_setadpcmvoldown",
                              "fmp_setppzvoldown",
                              "fmp_getfmvoldown",
                              "fmp_getssgvoldown",
                              "fmp_getrhythmvoldown",
                              "fmp_getadpcmvoldown",
                              "fmp_getppzvoldown",
                              "fmp_setpos",
                              "fmp_setpos2",
                              "fmp_getpos",
                              "fmp_getpos2",
                              "fmp_getlength",
                              "fmp_getlength2",
                              "fmp_getloopcount",
                              "fmp_setfmwait",
                              "fmp_setssgwait",
                              "fmp_setrhythmwait",
                              "fmp_setadpcmwait",
                              "fmp_getsyncscnt",
                              "fmp_getlastsyncexttime",
                              "fmp_getworks",
                              "fmp_getarenabase"};

// Copies the four bytes instead of casting the pointer, so the address needs no alignment and no
// aliasing rule is broken. The value comes out in the byte order of the machine.
int32_t Read32(const uint8_t* at) {
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// Takes the pointer type from the declaration in the entry point header and the symbol name from
// the same token, so the two cannot drift apart. Bind is a fixture member, so the macro works only
// inside the fixture and its tests.
#define Fn(name) Bind<decltype(&::name)>(#name)

// One voice, numbered 01, for the listings that select it with tone 00. The closing newline
// matters: the callers append the next directive straight after it.
constexpr const char* kVoice =
    ".voice 01 01 01 01 00 7F 7F 7F 1F 1F 1F 1F 00 00 00 00 00 00 00 00 0F 0F 0F 0F 07\n";

// Turns a listing into song bytes. A listing that does not assemble is reported with the
// assembler's message, but the test goes on, because EXPECT does not leave the function.
std::vector<uint8_t> Song(const std::string& listing) {
  std::vector<uint8_t> song;
  std::string error;
  EXPECT_TRUE(hibiki::fmpasm::Assemble(listing, &song, &error)) << error;
  return song;
}

// Builds a small sample bank: a header of 0x210 bytes that is zero apart from the bytes set below,
// then 32 bytes of 0x08 for each block. Pvi(4) gives 528 + 128 = 656 bytes.
std::vector<uint8_t> Pvi(size_t blocks) {
  std::vector<uint8_t> bank(0x210 + 32 * blocks, 0x08);
  std::fill_n(bank.begin(), 0x210, uint8_t{0});
  bank[0x08] = 0xBA;
  bank[0x09] = 0x49;
  // Holds the block count less one in a single byte, so 4 blocks store 3. The count must lie
  // between 1 and 256 for the byte to agree with the size of the bank.
  bank[0x12] = static_cast<uint8_t>(blocks - 1);
  return bank;
}

class WinFmpLibrary : public ::testing::Test {
 protected:
  // Prepares the library and the folder for one test. RTLD_NOW resolves the library's undefined
  // symbols at once, so a missing one fails the assertion here and not in the middle of a render.
  void SetUp() override {
    handle_ =
        dlopen((std::string(HIBIKI_PLUGIN_DIR) + "/WinFMP.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("winfmp_test_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "samples");
    Fn(fmp_init)(0);
    Fn(fmp_setpcmrate)(55467);
    // The folder list ends at an empty name, so a list that begins with one holds no folders at
    // all.
    const char* none[] = {""};
    Fn(fmp_setpcmdir)(none);
  }
  // Runs even when the assertion in SetUp fails, hence the null check. The error code overload
  // keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Looks the name up again on each call and keeps no pointer, so nothing from an earlier handle
  // can be left over after dlclose.
  template <class F>
  F Bind(const char* name) {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }
  // Replaces any file of that name, which the load code test uses to swap a broken bank for a good
  // one. The stream is a temporary, so the file is flushed and closed before the path is returned.
  // A subfolder in the name must exist already.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  // Samples are interleaved stereo, two per frame: Render(2000) returns 4000 values, the left
  // channel at even indices.
  std::vector<int16_t> Render(int32_t frames) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    Fn(fmp_getpcmdata)(pcm.data(), frames);
    return pcm;
  }
  void* handle_ = nullptr;
  fs::path folder_;
};

TEST_F(WinFmpLibrary, ExportsEveryEntryPointAndAnAcceptedInterfaceVersion) {
  // EXPECT carries on after a failure and prints the name, so one run lists all the absent
  // exports.
  for (const char* name : kNames) EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  const int32_t version = Fn(fmp_getinterfaceversion)();
  EXPECT_GE(version, 7);
  EXPECT_LT(version, 100);
  EXPECT_NE(Fn(fmp_getversion)(), 14);
  int32_t dummy = 0;
  // Starts out non-null, so finding null afterwards proves that the refused call cleared the
  // output pointer.
  void* object = &dummy;
  EXPECT_NE(Fn(fmp_CoCreateInstance)(nullptr, nullptr, 0, nullptr, &object), 0);
  EXPECT_EQ(object, nullptr);
}

// Walks one song through its load failures in the order the library reports them. Each step
// repairs the cause of the previous code, so the steps depend on each other and cannot be
// reordered freely.
TEST_F(WinFmpLibrary, LoadCodesForSongsAndSampleBanks) {
  EXPECT_EQ(Fn(fmp_load)((folder_ / "missing.ovi").c_str()), wf::kLoadCannotOpen);
  EXPECT_EQ(Fn(fmp_load)(Write("text.ovi", {'h', 'e', 'l', 'l', 'o'}).c_str()), wf::kLoadNotFmp);
  const std::string banks = std::string(".flags 02\n.pvi DRUMS\n.ppz VOICES\n") + kVoice +
                            ".part fm1 a\na: tone 00 o4c:30 end\n";
  const std::string song = Write("song.ovi", Song(banks));
  EXPECT_EQ(Fn(fmp_load)(song.c_str()), wf::kLoadPviMissing);
  // Found in a sample folder in any letter case; an empty folder name ends the list.
  Write("samples/drums.pvi", Pvi(4));
  const std::string samples = (folder_ / "samples").string();
  // The empty first entry hides the samples folder behind it, so the bank just written there must
  // still count as missing.
  const char* endsEarly[] = {"", samples.c_str(), ""};
  Fn(fmp_setpcmdir)(endsEarly);
  EXPECT_EQ(Fn(fmp_load)(song.c_str()), wf::kLoadPviMissing);
  const char* dirs[] = {samples.c_str(), ""};
  Fn(fmp_setpcmdir)(dirs);
  // The first bank is now found, so the code moves on to the second one. Earlier both were missing
  // and the PVI code came back, which shows that a PVI problem is reported first.
  EXPECT_EQ(Fn(fmp_load)(song.c_str()), wf::kLoadPpzMissing);
  // 0x20 zero bytes are far shorter than the 0x210 byte header, so the file is found but cannot be
  // used.
  Write("VOICES.PVI", std::vector<uint8_t>(0x20, 0));
  EXPECT_EQ(Fn(fmp_load)(song.c_str()), wf::kLoadPpzBroken);
  Write("VOICES.PVI", Pvi(8));
  EXPECT_EQ(Fn(fmp_load)(song.c_str()), wf::kLoadOk);
  char name[1024];
  Fn(fmp_getpcmfilename)(name);
  // The song asks for DRUMS, yet the reported name has the lower case spelling of the file on
  // disk.
  EXPECT_EQ(fs::path(name).filename(), "drums.pvi");
  Fn(fmp_getppzfilename)(name, 0);
  EXPECT_EQ(fs::path(name).filename(), "VOICES.PVI");
  Write("samples/drums.pvi", std::vector<uint8_t>(0x100, 0));
  EXPECT_EQ(Fn(fmp_load)(song.c_str()), wf::kLoadPviBroken);
  // A bank name that climbs out of the song's folder is looked up by its file
  // name inside the trusted folders only: the bank beside the parent is not used.
  Fn(fmp_setpcmdir)(endsEarly);
  std::vector<uint8_t> climbing = Song(banks);
  // The song starts with a 16-bit offset, low byte first: bytes 34 12 would mean 0x1234. The name
  // field patched below lies 0x0A bytes before that place.
  const size_t info = climbing[0] | (climbing[1] << 8);
  // The replacement is exactly eight characters long and is copied without a terminator, so the
  // bytes after it stay as assembled.
  std::memcpy(&climbing[info - 0x0A], "../DRUMS", 8);
  fs::create_directories(folder_ / "sub");
  // A valid bank does exist at the place the patched name points to, seen from the sub folder. The
  // missing code therefore proves that the path was not followed.
  Write("DRUMS.PVI", Pvi(4));
  EXPECT_EQ(Fn(fmp_load)(Write("sub/climb.ovi", climbing).c_str()), wf::kLoadPviMissing);
}

TEST_F(WinFmpLibrary, WorkAreaShowsPartsInTheArena) {
  const std::string song =
      Write("s.ovi", Song(std::string(kVoice) +
                          ".part fm1 a\n.part ssg2 b\na: tone 00 detune 03 o4c:60 end\n"
                          "b: voltab 0F o4e:60 end\n"));
  ASSERT_EQ(Fn(fmp_load)(song.c_str()), wf::kLoadOk);
  Fn(fmp_start)();
  // The parts have to run for a moment before their records show notes. 2000 frames are about 36
  // ms at 55467 Hz.
  Render(2000);
  uint8_t* work = Fn(fmp_getworks)();
  uint8_t* base = Fn(fmp_getarenabase)();
  // Records lie back to back from kWorkRecords. Index 0 is FM1 and index 19 is SSG 2 in the checks
  // below.
  auto record = [&](int k) { return work + wf::kWorkRecords + wf::kRecordSize * k; };
  EXPECT_EQ(work[wf::kWorkTempo], 0xCA);
  EXPECT_EQ(Read32(work + wf::kWorkSongTempo), 0xCA);
  EXPECT_EQ(work[wf::kWorkPlaying], 1);
  // The key is 12 times the octave plus the semitone plus 3: o4c gives 48 + 0 + 3 and o4e gives 48
  // + 4 + 3. The 3 is not the detune, since the SSG part has it without one.
  EXPECT_EQ(Read32(record(0) + wf::kPartKey), 0x30 + 3);
  EXPECT_EQ(Read32(record(0) + wf::kPartDetune), 3);
  EXPECT_NE(Read32(record(0) + wf::kPartSounding), 0);
  // The detune of 3 is added to the frequency value and leaves the key alone.
  EXPECT_EQ(Read32(record(0) + wf::kPartFreq1), 0x226A + 3);
  EXPECT_EQ(Read32(record(19) + wf::kPartKey), 0x34 + 3);  // SSG 2
  EXPECT_EQ(Read32(record(1) + wf::kPartKey), wf::kKeyNone);
  // The data pointer is an arena offset: the byte there is the song's next byte.
  const int32_t at = Read32(record(0) + wf::kPartData);
  ASSERT_GT(at, 0);
  EXPECT_EQ(base[at], 0x74);
  // A part the song does not use has no key and a zero data offset.
  EXPECT_EQ(Read32(record(1) + wf::kPartData), 0);
  // A tempo written into the work area is taken at the next render.
  work[wf::kWorkTempo] = 0xE0;
  Render(100);
  // The shown tempo follows the value written from outside, while the song's own tempo stays as it
  // was.
  EXPECT_EQ(Read32(Fn(fmp_getworks)() + wf::kWorkShownTempo), 0xE0);
  EXPECT_EQ(Read32(Fn(fmp_getworks)() + wf::kWorkSongTempo), 0xCA);
}

TEST_F(WinFmpLibrary, CommentsAndDefinedBankNames) {
  const std::vector<uint8_t> song = Song(
      ".flags 02\n.pvi DRUMS\n.ppz VOICES\n.comment Title\n.comment Composer\n"
      ".comment Third\n.comment Fourth\n.part fm1 a\na: r:10 end\n");
  // Three lines for a song with four comments: this call delivers the first three, and the block
  // call below delivers all of them with CR LF after each.
  std::array<std::array<char, 256>, 3> lines{};
  char* buffers[] = {lines[0].data(), lines[1].data(), lines[2].data()};
  Fn(fmp_getcomment3)(buffers, song.data(), static_cast<int32_t>(song.size()));
  EXPECT_STREQ(lines[0].data(), "Title");
  EXPECT_STREQ(lines[1].data(), "Composer");
  EXPECT_STREQ(lines[2].data(), "Third");
  std::vector<char> block(8193, 0);
  Fn(fmp_getcomment2)(block.data(), song.data(), static_cast<int32_t>(song.size()));
  EXPECT_STREQ(block.data(), "Title\r\nComposer\r\nThird\r\nFourth\r\n");
  const std::string path = Write("c.ovi", song);
  Fn(fmp_fgetcomment3)(buffers, path.c_str());
  EXPECT_STREQ(lines[1].data(), "Composer");
  char name[1024];
  Fn(fmp_fgetdefinedpcmfilename)(name, path.c_str());
  // The song stores the bare name DRUMS, and the extension is added by the call.
  EXPECT_STREQ(name, "DRUMS.PVI");
  Fn(fmp_fgetdefinedppzfilename)(name, path.c_str(), 0);
  EXPECT_STREQ(name, "VOICES.PVI");
  // The buffer still holds VOICES.PVI here, so an empty string shows that a failed call clears it.
  Fn(fmp_fgetdefinedpcmfilename)(name, (folder_ / "none.ovi").c_str());
  EXPECT_STREQ(name, "");
  // The loaded song's names: null data.
  Fn(fmp_load)(path.c_str());
  // The bank files were never written in this test, so the load before this cannot have found
  // them. The names are expected all the same, as they come from the song.
  Fn(fmp_getdefinedpcmfilename)(name, nullptr, 0);
  EXPECT_STREQ(name, "DRUMS.PVI");
  // The last argument picks the PPZ bank, counted from 0. The song defines one, so index 1 gives
  // an empty name.
  Fn(fmp_getdefinedppzfilename)(name, nullptr, 0, 1);
  EXPECT_STREQ(name, "");
}

// Note lengths are hexadecimal: two notes of 18 are 24 ticks each, which makes the 48 ticks of the
// loop. At tempo B8 a tick lasts about 20.77 ms, so the loop takes about 997 ms.
TEST_F(WinFmpLibrary, LengthPositionLoopsMasksAndFade) {
  const std::string path = Write(
      "loop.ovi",
      Song(std::string(kVoice) + ".part fm1 a b\na: tone 00 tempo B8 b: o4c:18 o4e:18 end\n"));
  int32_t length = 0, loop = 0;
  ASSERT_TRUE(Fn(fmp_getlength)(path.c_str(), &length, &loop));
  // The loop is counted at the tick that reads the end: 49 ticks, then 48 a loop.
  EXPECT_NEAR(length, 49 * 20.77, 2);
  EXPECT_NEAR(loop, 48 * 20.77, 2);
  ASSERT_TRUE(Fn(fmp_getlength2)(path.c_str(), &length, &loop));
  // The second call measures the same song in ticks, where the first answers in milliseconds, so
  // these values are exact.
  EXPECT_EQ(length, 49);
  EXPECT_EQ(loop, 48);
  EXPECT_FALSE(Fn(fmp_getlength)((folder_ / "none.ovi").c_str(), &length, &loop));
  ASSERT_EQ(Fn(fmp_load)(path.c_str()), wf::kLoadOk);
  Fn(fmp_start)();
  Render(55467);
  // One second has been rendered. With the first tick at the start, the end is read at about 997,
  // 1994 and 2991 ms, which gives 1 loop here and 3 after the seek to 3000 ms.
  EXPECT_EQ(Fn(fmp_getloopcount)(), 1);
  EXPECT_NEAR(Fn(fmp_getpos)(), 1000, 2);
  Fn(fmp_setpos)(3000);
  EXPECT_NEAR(Fn(fmp_getpos)(), 3000, 2);
  EXPECT_EQ(Fn(fmp_getloopcount)(), 3);
  // A masked FM1 is silent.
  Fn(fmp_maskon)(0, 0);
  Render(5000);
  // The first 5000 frames after masking are thrown away so that the note can die down. The next
  // ones must stay below a small level rather than be exactly zero.
  const auto silent = Render(5000);
  EXPECT_TRUE(
      std::all_of(silent.begin(), silent.end(), [](int16_t s) { return std::abs(s) < 64; }));
  Fn(fmp_maskoff)(0, 0);
  Fn(fmp_fadeout2)(100);
  // 11093 frames are about 200 ms, twice the fade time, so the song must have stopped by then.
  Render(55467 / 5);
  EXPECT_EQ(Fn(fmp_getworks)()[wf::kWorkPlaying], 0);
}

TEST_F(WinFmpLibrary, OtherOutputRatesAreConverted) {
  const auto song = Song(std::string(kVoice) + ".part fm1 a\na: tone 00 o4c:60 end\n");
  ASSERT_EQ(Fn(fmp_load2)(song.data(), static_cast<int32_t>(song.size())), wf::kLoadOk);
  Fn(fmp_setpcmrate)(44100);
  Fn(fmp_start)();
  const auto pcm = Render(44100);
  // Counts upward zero crossings of the left channel over one second, one for each period, so the
  // count is the pitch in Hz. Middle C is about 262 Hz. Without conversion the 44100 frames would
  // cover only 0.8 s of sound and give about 208.
  int crossings = 0;
  for (size_t i = 1; i < 44100; ++i)
    if (pcm[2 * (i - 1)] < 0 && pcm[2 * i] >= 0) ++crossings;
  EXPECT_NEAR(crossings, 262, 3);
  Fn(fmp_setpcmrate)(55467);
}

}  // namespace
