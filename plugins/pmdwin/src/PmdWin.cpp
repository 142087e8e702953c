// SPDX-License-Identifier: GPL-3.0-or-later
// PMDWin: the PMD driver as a library with C entry points. One player lives in
// the library; its work area and part records sit in one arena whose 32-bit
// pointer fields are offsets from the arena base.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "abi/PmdWinEntryPoints.h"
#include "pc98pcm/PcmBanks.h"
#include "pmd/PmdDriver.h"
#include "samplefile/SampleFile.h"

namespace fs = std::filesystem;
using namespace hibiki::pmdwin;

namespace {

// Wraps one PMD driver behind flat C functions and mirrors its state into a byte arena that the
// caller reads directly. Loading a song copies its bytes into the arena, then looks for the sample
// files it names; starting it hands the stored volumes and interpolation to the driver. Each
// getpcmdata call first takes a tempo the caller may have written into the work area, then
// renders, then publishes the new state. The entry points share the single Library object, so a
// setting made in one call is still there for the next. Failures come back as return codes or
// empty text.
constexpr int32_t kVersion = 100;
constexpr int32_t kInterfaceVersion = 121;
constexpr size_t kText = 1024;
// Song pointers count from file offset 1, so the largest, 65535, lands on index 65536, the last of
// 65537 bytes.
constexpr size_t kMaxSong = 65537;  // 16-bit pointers reach no further
// Nothing is placed at the arena's start, so offset 0 is free to mean "no pointer"; Refresh writes
// it for parts that have no data.
constexpr size_t kWorkOffset = 16;
constexpr size_t kRecordOffset = kWorkOffset + 256;
constexpr size_t kRecordSize = 320;
// The song bytes follow the last part record, so a part's data pointer is kSongOffset plus its
// position in the song.
constexpr size_t kSongOffset = kRecordOffset + kRecordSize * hibiki::pmd::kPartCount;
constexpr size_t kArenaSize = kSongOffset + kMaxSong + 16;
constexpr size_t kMaxFileBytes = 16u << 20;

// Callers see these numbers. Codes 3 to 12 come back with the song already loaded, so it can still
// be started.
enum LoadCode : int32_t {
  kOk = 0,
  kCannotOpen = 1,
  kNotPmd = 2,
  kPpcMissing = 3,
  kP86Missing = 4,
  // Covers a PPS file that is absent and one that does not parse; there is no separate broken code
  // for PPS.
  kPpsMissing = 5,
  kPpz1Missing = 6,
  kPpz2Missing = 7,
  kPpcBroken = 8,
  kP86Broken = 9,
  kPpz1Broken = 11,
  kPpz2Broken = 12,
};

struct Library {
  hibiki::pmd::Driver driver;
  // Sized once and not resized here, so the addresses handed out by getopenwork, getpartwork and
  // getarenabase stay valid between calls.
  std::vector<uint8_t> arena = std::vector<uint8_t>(kArenaSize, 0);
  std::vector<std::string> folders;
  std::string songPath, pcmPath, ppsPath, p86Path;
  std::array<std::string, 2> ppzPath;
  std::string rhythmFolder;
  int32_t rate = hibiki::pmd::Driver::kRate;
  int32_t pmd86Mode = 0;
  bool interpolation = false;
  // In the order FM, SSG, rhythm, ADPCM, PPZ, the order ApplyVolumes passes them on.
  std::array<int32_t, 5> volumeDown{};
  // The tempo last published in the work area. A different number found there means the caller
  // wrote it.
  int32_t lastTempo = -1;
  // Rate conversion: the two native frames around the read position.
  double phase = 0;
  // Left and right of the earlier frame, then left and right of the later one.
  std::array<int16_t, 4> frames{};
  bool primed = false;
};

// The player is built on the first call and lives until the library is torn down.
Library& Lib() {
  static Library library;
  return library;
}

// memcpy puts the value at any byte offset without alignment or aliasing trouble, in the machine's
// own byte order.
void Put32(size_t at, int32_t value) { std::memcpy(&Lib().arena[at], &value, 4); }

int32_t Get32(size_t at) {
  int32_t value;
  std::memcpy(&value, &Lib().arena[at], 4);
  return value;
}

void TakeTempo();

// Copies the player's state into the work area and the part records.
void Refresh() {
  Library& L = Lib();
  // Must come before the writes below: publishing the driver's tempo first would overwrite one the
  // caller has just stored.
  TakeTempo();
  // The work area holds a table of record offsets counted from the arena base. Record 6 is at 272
  // + 320 * 6 = 2192.
  for (int k = 0; k < kWorkParts; ++k) {
    Put32(kWorkOffset + 4 * static_cast<size_t>(k),
          static_cast<int32_t>(kRecordOffset + kRecordSize * static_cast<size_t>(k)));
  }
  L.lastTempo = L.driver.TempoValue();
  Put32(kWorkOffset + kWorkTempo, L.lastTempo);
  Put32(kWorkOffset + kWorkSongTempo, L.driver.SongTempoValue());
  Put32(kWorkOffset + kWorkPlaying, L.driver.Playing() ? 1 : 0);
  for (int k = 0; k < hibiki::pmd::kPartCount; ++k) {
    const hibiki::pmd::PartView v = L.driver.View(k);
    const size_t r = kRecordOffset + kRecordSize * static_cast<size_t>(k);
    // A part that is unused, or whose position lies outside the song copy, gets data offset 0,
    // length -1 and note 255, so a reader is not sent past the song bytes.
    const bool shown = v.inUse && v.position < kMaxSong;
    Put32(r + kPartData, shown ? static_cast<int32_t>(kSongOffset + v.position) : 0);
    Put32(r + kPartLength, shown ? v.length : -1);
    Put32(r + kPartDetune, v.detune);
    Put32(r + kPartPitch, v.pitchOffset);
    Put32(r + kPartVolume, v.volume);
    Put32(r + kPartVolume2, v.volume2);
    Put32(r + kPartPan, v.pan);
    Put32(r + kPartVoice, v.voice);
    L.arena[r + kPartNote] = shown ? v.note : 255;
  }
}

// A tempo the adapter wrote into the work area since the last look.
void TakeTempo() {
  Library& L = Lib();
  // With 120 published, finding 240 here sets the driver to 240, and finding 300 sets it to 255.
  // lastTempo is left alone; Refresh updates it when it publishes.
  const int32_t tempo = Get32(kWorkOffset + kWorkTempo);
  if (tempo != L.lastTempo) L.driver.SetTempoValue(std::clamp(tempo, 0, 255));
}

// Returns false for an empty path, a folder, or a file over 16 MiB, and leaves *bytes untouched
// then. The size is checked before reading, so an oversized file is not pulled into memory.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string Lower(std::string text) {
  // The cast matters: tolower is undefined for negative values, which a plain char above 0x7F can
  // be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A song's sample name without the blanks that pad it; "" when nothing is left
// or it names no file ("." or "..").
std::string BareName(const std::string& name) {
  // The folder part is only used for the check and stays in the result: "dir/A.PPC  " gives
  // "dir/A.PPC", while "dir/.." and "C:" give "".
  std::string bare = name;
  while (!bare.empty() && (bare.back() == ' ' || bare.back() == '\t')) bare.pop_back();
  const auto cut = bare.find_last_of("/\\:");
  const std::string file = cut == std::string::npos ? bare : bare.substr(cut + 1);
  if (file.empty() || file == "." || file == "..") return {};
  return bare;
}

// The name a song gives is looked up only inside the song's folder and the
// sample folders (sub-folders of them included), never as a path of its own.
std::string FindSample(const std::string& name, const std::vector<std::string>& extensions) {
  Library& L = Lib();
  const std::string bare = BareName(name);
  if (bare.empty()) return {};
  const auto cut = bare.find_last_of("/\\:");
  const size_t fileStart = cut == std::string::npos ? 0 : cut + 1;
  std::vector<std::string> names;
  // A name with an extension is tried as written first. "VOICE.P86" with {".PPC", ".P86"} gives
  // VOICE.P86, VOICE.PPC, VOICE.P86.
  if (bare.find('.', fileStart) != std::string::npos) names.push_back(bare);
  // The stem ends at the first dot of the file part, so "A.B.PPC" becomes "A". Searching from
  // fileStart keeps dots in folder names out of it.
  const std::string stem = bare.substr(0, bare.find('.', fileStart));
  for (const auto& ext : extensions) names.push_back(stem + ext);
  std::vector<std::string> folders;
  // The song's own folder goes first, so songPath must be set before this runs.
  folders.push_back(fs::path(L.songPath).parent_path().string());
  for (const auto& f : L.folders) {
    if (!f.empty()) folders.push_back(f);
  }
  // Folders are the outer loop: a later candidate in the song's folder wins over the exact name in
  // a sample folder.
  for (const auto& folder : folders) {
    for (const auto& candidate : names) {
      std::string found = hibiki::samplefile::FindInFolder(folder, candidate);
      if (!found.empty()) return found;
    }
  }
  return {};
}

int32_t LoadPpcOrP86(const std::string& path) {
  Library& L = Lib();
  std::vector<uint8_t> bytes;
  // Only the extension decides, in either case; whatever is not .p86 is handed to the PPC loader.
  const bool p86 = Lower(fs::path(path).extension().string()) == ".p86";
  if (!ReadFile(path, &bytes)) return p86 ? kP86Missing : kPpcMissing;
  std::string error;
  if (p86) {
    if (!L.driver.LoadP86(bytes, &error)) return kP86Broken;
    // Stored only after the driver has accepted the file, so a failed load does not change the
    // name the getters report.
    L.p86Path = path;
  } else {
    if (!L.driver.LoadPpc(bytes, &error)) return kPpcBroken;
    L.pcmPath = path;
  }
  return kOk;
}

// bank must be 0 or 1, since it indexes ppzPath; callers mask or loop to keep it there.
int32_t LoadPpzFile(const std::string& path, int bank) {
  Library& L = Lib();
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, &bytes)) return bank == 0 ? kPpz1Missing : kPpz2Missing;
  std::string error;
  if (!L.driver.LoadPpz(bank, bytes, &error)) return bank == 0 ? kPpz1Broken : kPpz2Broken;
  L.ppzPath[static_cast<size_t>(bank)] = path;
  return kOk;
}

// Loads the sample files the song names; the first problem's code, 0 when none.
int32_t LoadSongSamples(std::span<const uint8_t> song) {
  Library& L = Lib();
  int32_t code = kOk;
  // Keeps the first nonzero result. Later files are still tried, so one missing sample does not
  // hold back the others.
  auto note = [&](int32_t result) {
    if (code == kOk) code = result;
  };
  const std::string pcm = hibiki::pmd::SongMemo(song, 0);
  if (!pcm.empty()) {
    // Sets which extension is tried first when the song gives a bare name: P86 in PMD86 mode or
    // for an .m86 song, otherwise PPC.
    const bool p86First =
        L.pmd86Mode != 0 || Lower(fs::path(L.songPath).extension().string()) == ".m86";
    const std::string found = FindSample(pcm, p86First ? std::vector<std::string>{".P86", ".PPC"}
                                                       : std::vector<std::string>{".PPC", ".P86"});
    // When nothing is found, the code follows the name: "VOICE.P86" reports 4 even where PPC is
    // preferred.
    const bool p86Named = Lower(fs::path(BareName(pcm)).extension().string()) == ".p86";
    note(found.empty() ? ((p86Named || p86First) ? kP86Missing : kPpcMissing)
                       : LoadPpcOrP86(found));
  }
  const std::string pps = hibiki::pmd::SongMemo(song, -1);
  if (!pps.empty()) {
    const std::string found = FindSample(pps, {".PPS"});
    std::vector<uint8_t> bytes;
    // A scratch bank, filled only to find out whether the file parses before the driver is given
    // the bytes.
    hibiki::chips::pc98pcm::PcmBank bank;
    std::string error;
    if (found.empty() || !ReadFile(found, &bytes) ||
        !hibiki::chips::pc98pcm::ParsePps(bytes, &bank, &error)) {
      note(kPpsMissing);
    } else {
      L.ppsPath = found;
      L.driver.LoadPps(bytes, &error);
    }
  }
  const std::string ppz = hibiki::pmd::SongMemo(song, -2);
  if (!ppz.empty()) {
    // One or two banks, separated by a comma.
    const auto comma = ppz.find(',');
    // Without a comma, substr(0, npos) takes the whole text for bank 0. "A,B" fills both banks,
    // and ",B" skips bank 0 and loads only bank 1.
    const std::string names[2] = {
        ppz.substr(0, comma), comma == std::string::npos ? std::string() : ppz.substr(comma + 1)};
    for (int bank = 0; bank < 2; ++bank) {
      if (BareName(names[bank]).empty()) continue;
      const std::string found = FindSample(names[bank], {".PZI", ".PVI"});
      note(found.empty() ? (bank == 0 ? kPpz1Missing : kPpz2Missing) : LoadPpzFile(found, bank));
    }
  }
  return code;
}

int32_t LoadSong(std::vector<uint8_t> bytes) {
  Library& L = Lib();
  std::string error;
  // Paths of the previous song's samples are forgotten before the load, so they are gone even if
  // the new song is refused.
  L.pcmPath.clear();
  L.ppsPath.clear();
  L.p86Path.clear();
  L.ppzPath = {};
  // Cuts the song to what the arena can hold, before the driver sees it, so driver and arena copy
  // agree.
  if (bytes.size() > kMaxSong) bytes.resize(kMaxSong);
  if (!L.driver.Load(std::move(bytes), &error)) return kNotPmd;
  // Clears the whole song area first; otherwise the tail of a longer previous song would remain
  // behind a shorter one.
  std::fill(L.arena.begin() + kSongOffset, L.arena.end(), 0);
  std::copy(L.driver.Song().begin(), L.driver.Song().end(), L.arena.begin() + kSongOffset);
  // Runs after the copy, so the part data offsets it publishes point at the new song's bytes.
  Refresh();
  return kOk;
}

// Strips escape sequences (ESC, then up to a letter) from a memo string.
std::string WithoutEscapes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      // For "\x1b[32mgreen" this steps over "[32" and stops on "m", which the outer loop's
      // increment then skips, leaving "green". A sequence with no letter swallows the rest of the
      // text.
      ++i;
      while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Copies at most 1024 bytes and then a terminator, so dest needs room for 1025. Longer text is
// cut; a null dest gives null.
char* CopyText(char* dest, const std::string& text) {
  if (dest == nullptr) return nullptr;
  const size_t n = std::min(text.size(), kText);
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
  return dest;
}

// Variant 1 returns the raw string. Variant 3 takes the same index but strips escapes. Variant 2
// counts only the memos after the arranger, so its index 1 reads string 4, and an index below 1
// gives "".
std::string Memo(std::span<const uint8_t> data, int32_t index, int variant) {
  if (variant == 2)
    return index >= 1 ? WithoutEscapes(hibiki::pmd::SongMemo(data, index + 3)) : std::string();
  const std::string text = hibiki::pmd::SongMemo(data, index);
  return variant == 1 ? text : WithoutEscapes(text);
}

int32_t FileMemo(char* dest, const char* fileName, int32_t index, int variant) {
  if (dest == nullptr) return 0;
  // Emptied before anything can fail, so the caller finds "" in dest whenever 0 is returned for a
  // bad file.
  dest[0] = '\0';
  std::vector<uint8_t> bytes;
  // A null name means the song now loaded in the player.
  if (fileName == nullptr) {
    bytes = Lib().driver.Song();
  } else if (!ReadFile(fileName, &bytes)) {
    return 0;
  }
  std::string error;
  if (!hibiki::pmd::LooksLikePmd(bytes, &error)) return 0;
  CopyText(dest, Memo(bytes, index, variant));
  return 1;
}

char* CopyPath(char* dest, const std::string& path) { return CopyText(dest, path); }

// Returns 0 without touching the outputs on any failure; they are written only at the end.
int32_t Length(const char* fileName, int32_t* length, int32_t* loopLength, bool ticks) {
  if (length == nullptr || loopLength == nullptr) return 0;
  std::vector<uint8_t> bytes;
  if (fileName == nullptr || !ReadFile(fileName, &bytes)) return 0;
  // A driver of its own measures the file, so the song being played is not disturbed.
  hibiki::pmd::Driver probe;
  std::string error;
  if (!probe.Load(std::move(bytes), &error)) return 0;
  int32_t ms = 0, loopMs = 0;
  if (!probe.MeasureLength(&ms, &loopMs)) return 0;
  if (ticks) {
    // At the song's tempo of its start: 16 x (256 - TimerB) samples a tick.
    probe.Start();
    // TimerB is read after Start. At 220 a tick is 16 * 36 = 576 samples, about 10.4 ms, and the
    // lengths are divided by that and truncated.
    const double msPerTick = 16.0 * (256 - probe.TimerB()) * 1000.0 / hibiki::pmd::Driver::kRate;
    ms = static_cast<int32_t>(ms / msPerTick);
    loopMs = static_cast<int32_t>(loopMs / msPerTick);
  }
  *length = ms;
  *loopLength = loopMs;
  return 1;
}

void Render(int16_t* buffer, int32_t frames) {
  Library& L = Lib();
  const size_t count = static_cast<size_t>(std::max(frames, 0));
  // At the native rate the driver writes straight into the buffer and the interpolation state
  // stays unused.
  if (L.rate == hibiki::pmd::Driver::kRate || L.rate <= 0) {
    L.driver.Render(buffer, count);
    return;
  }
  // Linear interpolation between native frames, carried across calls.
  const double step = static_cast<double>(hibiki::pmd::Driver::kRate) / L.rate;
  int16_t next[2];
  // Interpolation needs a frame on each side of the read position, so two are fetched once after a
  // start or a rate change.
  if (!L.primed) {
    L.driver.Render(L.frames.data(), 1);
    L.driver.Render(L.frames.data() + 2, 1);
    L.primed = true;
  }
  for (size_t i = 0; i < count; ++i) {
    for (int s = 0; s < 2; ++s) {
      // The samples are widened to int before subtracting, and phase stays below 1, so the result
      // lies between the two frames and fits 16 bits.
      buffer[i * 2 + s] = static_cast<int16_t>(
          L.frames[static_cast<size_t>(s)] +
          (L.frames[2 + static_cast<size_t>(s)] - L.frames[static_cast<size_t>(s)]) * L.phase);
    }
    L.phase += step;
    // A loop, because one output frame may pass several native ones: at 8000 Hz step is well above
    // 1. At rates above the native one it often does not run, and the same pair serves again.
    while (L.phase >= 1.0) {
      L.phase -= 1.0;
      L.frames[0] = L.frames[2];
      L.frames[1] = L.frames[3];
      L.driver.Render(next, 1);
      L.frames[2] = next[0];
      L.frames[3] = next[1];
    }
  }
}

// Sends the five stored values together. music_start and setpos repeat it after starting or
// seeking, so the settings hold whatever the driver does there.
void ApplyVolumes() {
  Library& L = Lib();
  L.driver.SetVolumeDown(L.volumeDown[0], L.volumeDown[1], L.volumeDown[2], L.volumeDown[3],
                         L.volumeDown[4]);
}

}  // namespace

// Every entry point is visible; the rest of the library stays hidden.
#pragma GCC visibility push(default)
extern "C" {

int32_t getversion(void) { return kVersion; }
int32_t getinterfaceversion(void) { return kInterfaceVersion; }

int32_t pmd_CoCreateInstance(const void*, void*, uint32_t, const void*, void** object) {
  // The out pointer is nulled first, so a caller that ignores the error code does not go on with a
  // stale object.
  if (object != nullptr) *object = nullptr;
  return static_cast<int32_t>(0x80004001u);  // not implemented
}

int32_t pmdwininit(const char* rhythmFolder) {
  Library& L = Lib();
  L.driver.Stop();
  // With a folder the result is that of loading the rhythm sounds; a null or empty folder skips
  // them and succeeds.
  if (rhythmFolder != nullptr && rhythmFolder[0] != '\0') return loadrhythmsample(rhythmFolder);
  Refresh();
  return 1;
}

int32_t loadrhythmsample(const char* folder) {
  if (folder == nullptr) return 0;
  Lib().rhythmFolder = folder;
  // Success means the driver reported six sounds; a smaller number returns 0.
  return Lib().driver.LoadRhythmSounds(folder) == 6 ? 1 : 0;
}

int32_t setpcmdir(const char* const* folders) {
  Library& L = Lib();
  // The new list replaces the old one, and a null list simply empties it. The names are copied, so
  // the caller may free them afterwards.
  L.folders.clear();
  if (folders == nullptr) return 1;
  // The list ends at an empty name; at most 64 folders are taken.
  for (int i = 0; i < 64 && folders[i] != nullptr && folders[i][0] != '\0'; ++i) {
    L.folders.emplace_back(folders[i]);
  }
  return 1;
}

void setpcmrate(int32_t rate) {
  Library& L = Lib();
  // 55466 is taken as the driver's own rate, which selects the direct path in Render. Other values
  // are held within 8000 to 192000.
  L.rate = rate == 55466 ? hibiki::pmd::Driver::kRate : std::clamp(rate, 8000, 192000);
  L.primed = false;
  L.phase = 0;
}

void setppzrate(int32_t) {}
void setppsuse(int32_t use) { Lib().driver.SetPpsUse(use != 0); }
void setrhythmwithssgeffect(int32_t) {}
// Read by LoadSongSamples, so it has to be set before music_load to influence which file is
// chosen.
void setpmd86pcmmode(int32_t mode) { Lib().pmd86Mode = mode != 0; }
int32_t getpmd86pcmmode(void) { return Lib().pmd86Mode; }

int32_t music_load(const char* fileName) {
  Library& L = Lib();
  std::vector<uint8_t> bytes;
  if (fileName == nullptr || !ReadFile(fileName, &bytes)) return kCannotOpen;
  // Set before the samples are looked up, because their search uses the song's folder and its
  // extension.
  L.songPath = fileName;
  const int32_t code = LoadSong(bytes);
  if (code != kOk) return code;
  return LoadSongSamples(L.driver.Song());
}

int32_t music_load2(const uint8_t* data, int32_t size) {
  if (data == nullptr || size <= 0) return kNotPmd;
  // A song from memory has no folder, so its sample files are not searched for; the caller can
  // load them with ppc_load and its siblings.
  Lib().songPath.clear();
  return LoadSong(std::vector<uint8_t>(data, data + size));
}

void music_start(void) {
  Library& L = Lib();
  L.driver.Start();
  ApplyVolumes();
  L.driver.SetInterpolation(L.interpolation);
  // Drops frames left from earlier playback, so the first converted output comes from the newly
  // started song.
  L.primed = false;
  L.phase = 0;
  Refresh();
}

void music_stop(void) {
  Lib().driver.Stop();
  Refresh();
}

// Turns a speed into milliseconds: speed 1 gives 4080 and speed 16 gives 255. Zero and negative
// speeds count as 1.
void fadeout(int32_t speed) { Lib().driver.Fadeout(255 * 16 / std::max(1, speed)); }
void fadeout2(int32_t durationMs) { Lib().driver.Fadeout(std::max(1, durationMs)); }

void getpcmdata(int16_t* buffer, int32_t frames) {
  if (buffer == nullptr || frames <= 0) return;
  // Before rendering, so a tempo written since the last call already governs this buffer. The
  // buffer must hold two samples for each frame.
  TakeTempo();
  Render(buffer, frames);
  Refresh();
}

void setfmcalc55k(int32_t) {}
// One flag serves all three setters. This one only stores it, and music_start passes it on; the
// two below also tell the driver at once.
void setppsinterpolation(int32_t on) { Lib().interpolation = on != 0; }
void setp86interpolation(int32_t on) {
  Lib().interpolation = on != 0;
  Lib().driver.SetInterpolation(on != 0);
}
void setppzinterpolation(int32_t on) {
  Lib().interpolation = on != 0;
  Lib().driver.SetInterpolation(on != 0);
}

char* getmemo(char* dest, const uint8_t* data, int32_t size, int32_t index) {
  if (dest == nullptr) return nullptr;
  if (data == nullptr || size <= 0) return CopyText(dest, "");
  return CopyText(dest, Memo({data, static_cast<size_t>(size)}, index, 1));
}
char* getmemo2(char* dest, const uint8_t* data, int32_t size, int32_t index) {
  if (dest == nullptr) return nullptr;
  if (data == nullptr || size <= 0) return CopyText(dest, "");
  return CopyText(dest, Memo({data, static_cast<size_t>(size)}, index, 2));
}
char* getmemo3(char* dest, const uint8_t* data, int32_t size, int32_t index) {
  if (dest == nullptr) return nullptr;
  if (data == nullptr || size <= 0) return CopyText(dest, "");
  return CopyText(dest, Memo({data, static_cast<size_t>(size)}, index, 3));
}
int32_t fgetmemo(char* dest, const char* fileName, int32_t index) {
  return FileMemo(dest, fileName, index, 1);
}
int32_t fgetmemo2(char* dest, const char* fileName, int32_t index) {
  return FileMemo(dest, fileName, index, 2);
}
int32_t fgetmemo3(char* dest, const char* fileName, int32_t index) {
  return FileMemo(dest, fileName, index, 3);
}

char* getmusicfilename(char* dest) { return CopyPath(dest, Lib().songPath); }
char* getpcmfilename(char* dest) {
  // Prefers the PPC path and falls back to P86 when no PPC is recorded.
  return CopyPath(dest, Lib().pcmPath.empty() ? Lib().p86Path : Lib().pcmPath);
}
char* getppcfilename(char* dest) { return CopyPath(dest, Lib().pcmPath); }
char* getppsfilename(char* dest) { return CopyPath(dest, Lib().ppsPath); }
char* getp86filename(char* dest) { return CopyPath(dest, Lib().p86Path); }
char* getppzfilename(char* dest, int32_t bank) {
  // The mask keeps the index within the two banks; any odd number means bank 1.
  return CopyPath(dest, Lib().ppzPath[static_cast<size_t>(bank & 1)]);
}

int32_t ppc_load(const char* fileName) {
  // A path ending in .p86 goes to the P86 loader here and then reports the P86 codes.
  return fileName == nullptr ? kPpcMissing : LoadPpcOrP86(fileName);
}
int32_t pps_load(const char* fileName) {
  std::vector<uint8_t> bytes;
  hibiki::chips::pc98pcm::PcmBank bank;
  std::string error;
  if (fileName == nullptr || !ReadFile(fileName, &bytes) ||
      !hibiki::chips::pc98pcm::ParsePps(bytes, &bank, &error)) {
    return kPpsMissing;
  }
  Lib().ppsPath = fileName;
  Lib().driver.LoadPps(bytes, &error);
  return kOk;
}
int32_t p86_load(const char* fileName) {
  if (fileName == nullptr) return kP86Missing;
  std::vector<uint8_t> bytes;
  if (!ReadFile(fileName, &bytes)) return kP86Missing;
  std::string error;
  if (!Lib().driver.LoadP86(bytes, &error)) return kP86Broken;
  Lib().p86Path = fileName;
  return kOk;
}
int32_t ppz_load(const char* fileName, int32_t bank) {
  if (fileName == nullptr) return (bank & 1) == 0 ? kPpz1Missing : kPpz2Missing;
  return LoadPpzFile(fileName, bank & 1);
}

// Returns 0 for a part number out of range, before the driver is reached.
int32_t maskon(int32_t part) {
  if (part < 0 || part >= hibiki::pmd::kPartCount) return 0;
  Lib().driver.SetMask(part, true);
  return 1;
}
int32_t maskoff(int32_t part) {
  if (part < 0 || part >= hibiki::pmd::kPartCount) return 0;
  Lib().driver.SetMask(part, false);
  return 1;
}

// The voldown setters store one value and send all five, so the others keep their settings.
void setfmvoldown(int32_t value) {
  Lib().volumeDown[0] = value;
  ApplyVolumes();
}
void setssgvoldown(int32_t value) {
  Lib().volumeDown[1] = value;
  ApplyVolumes();
}
void setrhythmvoldown(int32_t value) {
  Lib().volumeDown[2] = value;
  ApplyVolumes();
}
void setadpcmvoldown(int32_t value) {
  Lib().volumeDown[3] = value;
  ApplyVolumes();
}
void setppzvoldown(int32_t value) {
  Lib().volumeDown[4] = value;
  ApplyVolumes();
}
int32_t getfmvoldown(void) { return Lib().volumeDown[0]; }
int32_t getfmvoldown2(void) { return Lib().volumeDown[0]; }
int32_t getssgvoldown(void) { return Lib().volumeDown[1]; }
int32_t getssgvoldown2(void) { return Lib().volumeDown[1]; }
int32_t getrhythmvoldown(void) { return Lib().volumeDown[2]; }
int32_t getrhythmvoldown2(void) { return Lib().volumeDown[2]; }
int32_t getadpcmvoldown(void) { return Lib().volumeDown[3]; }
int32_t getadpcmvoldown2(void) { return Lib().volumeDown[3]; }
int32_t getppzvoldown(void) { return Lib().volumeDown[4]; }
int32_t getppzvoldown2(void) { return Lib().volumeDown[4]; }

void setpos(int32_t positionMs) {
  Library& L = Lib();
  L.driver.SeekMs(positionMs);
  ApplyVolumes();
  Refresh();
}
void setpos2(int32_t ticks) {
  // Uses the tempo in force now: at 576 samples a tick, 96 ticks become about 997 ms.
  const double msPerTick =
      16.0 * (256 - Lib().driver.TimerB()) * 1000.0 / hibiki::pmd::Driver::kRate;
  setpos(static_cast<int32_t>(ticks * msPerTick));
}
int32_t getpos(void) { return Lib().driver.PositionMs(); }
int32_t getpos2(void) { return Lib().driver.Ticks(); }

int32_t getlength(const char* fileName, int32_t* length, int32_t* loopLength) {
  return Length(fileName, length, loopLength, false);
}
int32_t getlength2(const char* fileName, int32_t* length, int32_t* loopLength) {
  return Length(fileName, length, loopLength, true);
}
int32_t getloopcount(void) { return Lib().driver.LoopCount(); }

void setfmwait(int32_t) {}
void setssgwait(int32_t) {}
void setrhythmwait(int32_t) {}
void setadpcmwait(int32_t) {}

void* getopenwork(void) {
  // Brings the work area up to date, so it is right even if nothing was rendered since the last
  // change.
  Refresh();
  return Lib().arena.data() + kWorkOffset;
}

void* getpartwork(int32_t part) {
  if (part < 0 || part >= hibiki::pmd::kPartCount) return nullptr;
  Refresh();
  return Lib().arena.data() + kRecordOffset + kRecordSize * static_cast<size_t>(part);
}

// The pointer fields in the work area and records are offsets to be added to this address.
uint8_t* getarenabase(void) { return Lib().arena.data(); }

}  // extern "C"
#pragma GCC visibility pop
