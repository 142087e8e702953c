// SPDX-License-Identifier: GPL-3.0-or-later
// WinFMP: the FMP driver as a library with C entry points. One player lives in
// the library; its work area and part records sit in one arena whose 32-bit
// pointer fields are offsets from the arena base.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "abi/WinFmpEntryPoints.h"
#include "fmp/FmpDriver.h"
#include "samplefile/SampleFile.h"

namespace fs = std::filesystem;
using namespace hibiki::winfmp;
using hibiki::fmp::Driver;

namespace {

constexpr int32_t kVersion = 100;
constexpr int32_t kInterfaceVersion = 20;
constexpr size_t kText = 1024;
constexpr size_t kCommentLine = 255;
constexpr size_t kCommentBlock = 8192;
// The work area starts 16 bytes into the arena, so no real target has offset 0. Refresh relies on
// this when it writes 0 for a part without song data.
constexpr size_t kWorkOffset = 16;
constexpr size_t kSongOffset = kWorkOffset + kWorkSize;
// The song copy is followed by 16 spare bytes that stay zero after a song of up to kMaxSongBytes,
// because LoadSong clears the whole tail before copying.
constexpr size_t kArenaSize = kSongOffset + hibiki::fmp::kMaxSongBytes + 16;
constexpr size_t kMaxBankBytes = 0x210 + 256 * 1024 + 0x1000;

// The state shared by every entry point. The arena keeps its size after construction, so pointers
// handed out by fmp_getworks and fmp_getarenabase stay valid across songs.
struct Library {
  Driver driver;
  std::vector<uint8_t> arena = std::vector<uint8_t>(kArenaSize, 0);
  std::vector<std::string> folders;
  std::string songPath, pviPath, ppzPath;
  int32_t rate = Driver::kRate;
  std::array<int32_t, 5> volumeDown{};
  // The tempo Refresh last put into the work area. TakeTempo compares against it to tell a value
  // written from outside from the library's own.
  int32_t lastTempo = -1;
  // Rate conversion (only when the caller asks for another rate than 55467 Hz).
  double phase = 0;
  // Two neighbouring stereo frames from the driver: elements 0 and 1 are the older left and right,
  // 2 and 3 the newer. phase is the position between them.
  std::array<int16_t, 4> frames{};
  // False until both frames hold driver output. Starting a song or changing the rate clears it, so
  // that old frames are not blended into the new output.
  bool primed = false;
};

// Built on first use and shared from then on. No lock guards it, so callers have to keep their
// calls from overlapping.
Library& Lib() {
  static Library library;
  return library;
}

// The offset counts from the arena base, not from the work area. memcpy keeps the write valid for
// offsets that are not aligned to four bytes.
void Put32(size_t at, int32_t value) { std::memcpy(&Lib().arena[at], &value, 4); }

// The record a part number shows: the driver's part and whether it is a PPZ8 channel.
struct Source {
  // -1 means the number has no part behind it; Refresh then shows a default view and Mask does
  // nothing.
  int index = -1;
  bool ppz = false;
};

// Records and masks share this numbering. Number 12 gives PPZ8 channel 2 and 19 gives the second
// SSG part, while 6 and 21 both lead to the one ADPCM part.
Source RecordSource(int k) {
  if (k >= 0 && k <= 5) return {k, false};
  if (k == 6 || k == 21) return {hibiki::fmp::kAdpcm, false};
  if (k >= 7 && k <= 9) return {hibiki::fmp::kFmex1 + (k - 7), false};
  if (k >= 10 && k <= 17) return {k - 10, true};
  if (k >= 18 && k <= 20) return {hibiki::fmp::kSsg1 + (k - 18), false};
  return {};
}

// The loudness a record shows, in the scale the adapter's velocity expects.
int32_t RecordVolume(int k, const hibiki::fmp::PartView& v) {
  // Integer division drops the remainder: an FM volume of 127 is shown as 31.
  if (k <= 5 || (k >= 7 && k <= 9)) return v.volume / 4;  // FM: x 4
  if (k >= 18) return v.volume / 8;                       // SSG: x 8
  if (k == 6 || k == 21) return v.volume / 2;             // ADPCM: x 2
  return v.volume;                                        // PPZ8
}

// Copies the player's state into the work area and the part records.
void Refresh() {
  Library& L = Lib();
  const Driver& d = L.driver;
  // lastTempo and the tempo byte are set together, so a later difference between them can only
  // come from a write by the host.
  L.lastTempo = d.TimerB();
  L.arena[kWorkOffset + kWorkTempo] = static_cast<uint8_t>(L.lastTempo);
  Put32(kWorkOffset + kWorkSongTempo, d.SongTimerB());
  Put32(kWorkOffset + kWorkShownTempo, d.TimerB());
  L.arena[kWorkOffset + kWorkPlaying] = d.Playing() ? 1 : 0;
  const size_t songSize = d.Song().size();
  for (int k = 0; k < kWorkParts; ++k) {
    const Source s = RecordSource(k);
    const size_t r = kWorkOffset + kWorkRecords + kRecordSize * static_cast<size_t>(k);
    hibiki::fmp::PartView v;
    // For a PPZ8 source the index is a channel number, not a part number, so it has to go to
    // PpzView. A record without a source keeps the default view.
    if (s.index >= 0) v = s.ppz ? d.PpzView(s.index) : d.View(s.index);
    // The position must lie inside the loaded song, or the offset below would point past the
    // copied bytes. PPZ8 channels get no data offset.
    const bool shown = v.inUse && !s.ppz && v.position < songSize;
    Put32(r + kPartVolume, RecordVolume(k, v));
    Put32(r + kPartVolume2, 0);
    // Shown keys are the driver's note plus 3, so note 60 becomes 63. The cap keeps the highest
    // shown key at kKeyNone - 1, so a sounding note cannot be mistaken for no key.
    Put32(r + kPartKey, v.sounding && v.note >= 0 ? std::min(v.note, kKeyNone - 4) + 3 : kKeyNone);
    Put32(r + kPartDetune, v.detune);
    Put32(r + kPartPitch, v.pitchOffset);
    Put32(r + kPartFreq2, v.frequency2);
    Put32(r + kPartFreq1, v.frequency);
    Put32(r + kPartVoice, v.voice);
    Put32(r + kPartSounding, v.sounding ? 1 : 0);
    Put32(r + kPartPan, v.pan);
    // An offset from the arena base into the song copy, not a machine address; a reader adds
    // fmp_getarenabase to it.
    Put32(r + kPartData, shown ? static_cast<int32_t>(kSongOffset + v.position) : 0);
  }
}

// A tempo the adapter wrote into the work area since the last look.
void TakeTempo() {
  // The comparison is with the last shown value, not the driver's present one, so a tempo change
  // made by the song is not undone by a stale byte. Writing the value already shown counts as no
  // change.
  Library& L = Lib();
  const int32_t tempo = L.arena[kWorkOffset + kWorkTempo];
  if (tempo != L.lastTempo) L.driver.SetTimerB(tempo);
}

// Reads a whole regular file of at most `limit` bytes; exactly `limit` is accepted. An empty file
// succeeds with no bytes, so the parser has to reject it.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes, size_t limit) {
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  // The error_code forms report a failed query through ec instead of throwing, which matters
  // because the callers are C entry points.
  const auto size = fs::file_size(path, ec);
  if (ec || size > limit) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// NAME + one of `extensions` in the song's folder, then in the sample folders;
// the name from the song never reaches the file system as a path of its own.
std::string FindBank(const std::string& name, std::initializer_list<const char*> extensions) {
  Library& L = Lib();
  std::vector<std::string> folders;
  // A song loaded from memory has no path, so only the sample folders are searched for it.
  if (!L.songPath.empty()) folders.push_back(fs::path(L.songPath).parent_path().string());
  for (const std::string& f : L.folders)
    if (!f.empty()) folders.push_back(f);
  // Each extension is tried over the whole folder list before the next one. With .PVI and .PZI, a
  // .PVI in a sample folder is therefore preferred to a .PZI beside the song.
  for (const char* ext : extensions) {
    std::string found = hibiki::samplefile::FindInFolders(folders, name + ext);
    if (!found.empty()) return found;
  }
  return {};
}

// Tries both banks even when the first fails, and returns the first problem met: a missing PVI
// together with a broken PPZ bank gives kLoadPviMissing. LoadSong must have run, since the names
// come from the driver's header.
int32_t LoadBanks() {
  Library& L = Lib();
  const hibiki::fmp::SongHeader& h = L.driver.Header();
  int32_t code = kLoadOk;
  auto note = [&](int32_t c) {
    if (code == kLoadOk) code = c;
  };
  std::string error;
  std::vector<uint8_t> bytes;
  // An empty name means the song asks for no such bank, which is not an error.
  if (!h.pviName.empty()) {
    const std::string path = FindBank(h.pviName, {".PVI"});
    if (path.empty() || !ReadFile(path, &bytes, kMaxBankBytes))
      note(kLoadPviMissing);
    else if (!L.driver.LoadPvi(bytes, &error))
      note(kLoadPviBroken);
    else
      L.pviPath = path;
  }
  if (!h.ppzName.empty()) {
    const std::string path = FindBank(h.ppzName, {".PVI", ".PZI"});
    // The limit here is 16 MiB, far above the one for the PVI bank.
    if (path.empty() || !ReadFile(path, &bytes, 16u << 20))
      note(kLoadPpzMissing);
    else if (!L.driver.LoadPpzBank(bytes, &error))
      note(kLoadPpzBroken);
    else
      L.ppzPath = path;
  }
  return code;
}

// Takes the bytes by value so they can be moved into the driver. The arena copy is made from the
// driver's own song, so part positions index the same bytes in both.
int32_t LoadSong(std::vector<uint8_t> bytes) {
  Library& L = Lib();
  // Cleared before the load is tried, so after a failure no bank path from the previous song is
  // reported.
  L.pviPath.clear();
  L.ppzPath.clear();
  std::string error;
  if (!L.driver.Load(std::move(bytes), &error)) return kLoadNotFmp;
  // Clearing the whole tail first keeps the end of a longer previous song from showing behind a
  // shorter one.
  std::fill(L.arena.begin() + kSongOffset, L.arena.end(), 0);
  std::copy(L.driver.Song().begin(), L.driver.Song().end(), L.arena.begin() + kSongOffset);
  Refresh();
  return kLoadOk;
}

// dest needs room for limit + 1 bytes, as the terminator comes on top: a limit of 255 takes 256.
// Longer text is cut at a byte count, which can split a multibyte character.
void CopyText(char* dest, const std::string& text, size_t limit) {
  if (dest == nullptr) return;
  const size_t n = std::min(text.size(), limit);
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

// The song a text query is about: the bytes given, or the song loaded when null.
bool SongBytes(const uint8_t* data, int32_t size, std::vector<uint8_t>* bytes) {
  // size is ignored when data is null.
  if (data == nullptr) {
    *bytes = Lib().driver.Song();
    return !bytes->empty();
  }
  if (size <= 0) return false;
  bytes->assign(data, data + size);
  return true;
}

// The file counterpart of SongBytes: a null name means the loaded song, and false means there is
// nothing to parse.
bool FileBytes(const char* fileName, std::vector<uint8_t>* bytes) {
  if (fileName == nullptr) {
    *bytes = Lib().driver.Song();
    return !bytes->empty();
  }
  return ReadFile(fileName, bytes, hibiki::fmp::kMaxSongBytes);
}

// header and comments are meaningful only when ok is true.
struct SongText {
  bool ok = false;
  hibiki::fmp::SongHeader header;
  hibiki::fmp::Comments comments;
};

// Works on the given bytes alone, so asking about another song leaves the player untouched.
SongText Parse(const std::vector<uint8_t>& bytes) {
  SongText t;
  std::string error;
  t.ok = hibiki::fmp::ParseHeader(bytes, &t.header, &error);
  if (t.ok) t.comments = hibiki::fmp::ReadComments(bytes, t.header);
  return t;
}

// buffers must hold three entries, though each may be null. On failure the texts become empty
// strings, so the caller does not read what was there before.
void Comment3(char* const* buffers, const std::vector<uint8_t>& bytes, bool ok) {
  if (buffers == nullptr) return;
  const SongText t = ok ? Parse(bytes) : SongText{};
  for (size_t i = 0; i < 3; ++i)
    CopyText(buffers[i], t.ok ? t.comments.lines[i] : std::string(), kCommentLine);
}

// The buffer needs kCommentBlock + 1 bytes, much more than the single-line queries need.
void Comment2(char* buffer, const std::vector<uint8_t>& bytes, bool ok) {
  const SongText t = ok ? Parse(bytes) : SongText{};
  CopyText(buffer, t.ok ? hibiki::fmp::RawComment(bytes, t.header, kCommentBlock) : std::string(),
           kCommentBlock);
}

void Comment1(char* buffer, const std::vector<uint8_t>& bytes, bool ok) {
  const SongText t = ok ? Parse(bytes) : SongText{};
  CopyText(buffer, t.ok ? t.comments.lines[0] : std::string(), kCommentLine);
}

std::string DefinedName(const std::vector<uint8_t>& bytes, bool ok, bool ppz, int32_t index) {
  const SongText t = ok ? Parse(bytes) : SongText{};
  if (!t.ok || (ppz && index != 0)) return {};
  const std::string& name = ppz ? t.header.ppzName : t.header.pviName;
  return name.empty() ? std::string() : name + ".PVI";
}

// Measures with a driver of its own, so the song being played keeps its position. A null file name
// fails here, unlike in the text queries, where it means the loaded song.
int32_t Length(const char* fileName, int32_t* length, int32_t* loopLength, bool ticks) {
  if (length == nullptr || loopLength == nullptr) return 0;
  std::vector<uint8_t> bytes;
  if (fileName == nullptr || !ReadFile(fileName, &bytes, hibiki::fmp::kMaxSongBytes)) return 0;
  Driver probe;
  std::string error;
  if (!probe.Load(std::move(bytes), &error)) return 0;
  if (ticks) {
    int32_t t1 = 0, ms1 = 0, t2 = 0, ms2 = 0;
    // The loop length is what the second measurement adds to the first: 1000 and 1800 ticks give a
    // length of 1000 and a loop of 800. The milliseconds are not used here.
    if (!probe.Measure(1, &t1, &ms1) || !probe.Measure(2, &t2, &ms2)) return 0;
    *length = t1;
    *loopLength = t2 - t1;
    return 1;
  }
  return probe.MeasureLength(length, loopLength) ? 1 : 0;
}

// Writes `frames` interleaved stereo frames. At the driver's rate they go straight to the caller;
// otherwise they are interpolated, and the position is kept in Library so the next call carries on
// without a jump.
void Render(int16_t* out, int32_t frames) {
  Library& L = Lib();
  if (L.rate == Driver::kRate) {
    L.driver.Render(out, static_cast<size_t>(frames));
    return;
  }
  // Linear conversion from 55467 Hz to the rate asked for.
  const double step = static_cast<double>(Driver::kRate) / L.rate;
  // Moves the newer frame into the older place and pulls one more from the driver, which moves the
  // song on by one frame.
  auto next = [&] {
    L.frames[0] = L.frames[2];
    L.frames[1] = L.frames[3];
    L.driver.Render(&L.frames[2], 1);
  };
  // Two pulls fill both places, so with phase 0 the first output is exactly the driver's first
  // frame.
  if (!L.primed) {
    next();
    next();
    L.primed = true;
  }
  for (int32_t i = 0; i < frames; ++i) {
    // Brings phase back below 1. At 44100 Hz the step is about 1.258, so the second output pulls
    // one frame and sits 0.258 of the way from driver frame 1 to 2. At 8000 Hz one output can need
    // seven pulls, hence a loop.
    while (L.phase >= 1.0) {
      next();
      L.phase -= 1.0;
    }
    // phase is below 1 here, so the result lies between the two samples and fits 16 bits.
    for (int c = 0; c < 2; ++c)
      out[2 * i + c] =
          static_cast<int16_t>(L.frames[c] + (L.frames[2 + c] - L.frames[c]) * L.phase);
    L.phase += step;
  }
}

// The clamped value is stored, so after setting 300 the getter gives 255. The driver takes all
// five groups at once, in the order FM, SSG, rhythm, ADPCM, PPZ8, so the other four are sent again
// unchanged.
void SetVolumeDown(size_t group, int32_t value) {
  Library& L = Lib();
  L.volumeDown[group] = std::clamp(value, 0, 255);
  const auto& v = L.volumeDown;
  L.driver.SetVolumeDown(v[0], v[1], v[2], v[3], v[4]);
}

// Part numbers are those of the work records, with kMaskRhythm tested first because rhythm has no
// record. As 6 and 21 are the same ADPCM part, unmasking one also undoes a mask set through the
// other.
void Mask(int32_t part, bool on) {
  Library& L = Lib();
  const Source s = RecordSource(part);
  if (part == kMaskRhythm)
    L.driver.SetMask(hibiki::fmp::kRhythm, on);
  else if (s.index < 0)
    return;
  else if (s.ppz)
    L.driver.SetPpzMask(s.index, on);
  else
    L.driver.SetMask(s.index, on);
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

int32_t fmp_getversion(void) { return kVersion; }
int32_t fmp_getinterfaceversion(void) { return kInterfaceVersion; }

int32_t fmp_CoCreateInstance(const void*, void*, uint32_t, const void*, void** object) {
  // The caller's pointer is cleared, so it does not keep a stale object after the failure.
  if (object != nullptr) *object = nullptr;
  return static_cast<int32_t>(0x80004001u);  // not implemented
}

void fmp_init(int32_t) {
  Library& L = Lib();
  L.driver.Stop();
  // Built once and reused by later calls: 262,672 zero bytes, loaded as a PVI bank in place of
  // earlier samples.
  static const std::vector<uint8_t> kZero(256 * 1024 + 0x210, 0);
  std::string error;
  L.driver.LoadPvi(kZero, &error);
  Refresh();
}

// Playback stops before the file is looked at, so even a failed load ends the current song. A
// result from the bank step may be an error while the song itself is loaded and can be started.
int32_t fmp_load(const char* fileName) {
  Library& L = Lib();
  L.driver.Stop();
  std::vector<uint8_t> bytes;
  if (fileName == nullptr || !ReadFile(fileName, &bytes, hibiki::fmp::kMaxSongBytes)) {
    std::error_code ec;
    // ReadFile gives one answer for every failure, so the size is checked again: a file too large
    // to be a song is reported as not FMP, anything else as not openable.
    const bool large = fileName != nullptr && fs::is_regular_file(fileName, ec) &&
                       fs::file_size(fileName, ec) > hibiki::fmp::kMaxSongBytes;
    return large ? kLoadNotFmp : kLoadCannotOpen;
  }
  const std::string previous = L.songPath;
  // Must be set before LoadBanks, which looks for banks in this song's folder first. A rejected
  // song puts the previous path back.
  L.songPath = fileName;
  const int32_t code = LoadSong(std::move(bytes));
  if (code != kLoadOk) {
    L.songPath = previous;
    return code;
  }
  const int32_t banks = LoadBanks();
  // LoadSong refreshed the records before the banks were in, so they are written once more.
  Refresh();
  return banks;
}

// Bad arguments return before Stop and leave the current song playing. This path does not call
// LoadBanks, so the bank paths are empty afterwards.
int32_t fmp_load2(const uint8_t* data, int32_t size) {
  if (data == nullptr || size <= 0) return kLoadCannotOpen;
  Lib().driver.Stop();
  Lib().songPath.clear();
  return LoadSong(std::vector<uint8_t>(data, data + size));
}

void fmp_start(void) {
  Library& L = Lib();
  L.driver.Start();
  // Makes the converter fetch fresh frames, so the new start does not begin with the tail of the
  // old sound.
  L.primed = false;
  L.phase = 0;
  Refresh();
}

void fmp_stop(void) {
  Lib().driver.Stop();
  Refresh();
}

// buffer must hold 2 * frames samples. The order matters: TakeTempo has to read the host's tempo
// byte before Refresh overwrites it, and Refresh comes last so that the records match the audio
// just rendered.
void fmp_getpcmdata(int16_t* buffer, int32_t frames) {
  if (buffer == nullptr || frames <= 0) return;
  TakeTempo();
  Render(buffer, frames);
  Refresh();
}

void fmp_maskon(int32_t, int32_t part) { Mask(part, true); }
void fmp_maskoff(int32_t, int32_t part) { Mask(part, false); }

int32_t fmp_loadrhythmsample(const char* folder) {
  if (folder == nullptr || folder[0] == '\0') return 0;
  return Lib().driver.LoadRhythmSounds(folder) ? 1 : 0;
}

// Replaces the whole list with copies of the strings. It ends at a null or empty entry, or after
// 64 entries, and is consulted when a song is next loaded from a file.
void fmp_setpcmdir(const char* const* folders) {
  Library& L = Lib();
  L.folders.clear();
  if (folders == nullptr) return;
  for (size_t i = 0; i < 64 && folders[i] != nullptr && folders[i][0] != '\0'; ++i)
    L.folders.emplace_back(folders[i]);
}

void fmp_setpcmrate(int32_t rate) {
  Library& L = Lib();
  // A rate outside 8000 to 192000 selects the driver's own rate, so 4000 gives unconverted output
  // at 55467 Hz.
  L.rate = rate >= 8000 && rate <= 192000 ? rate : Driver::kRate;
  L.primed = false;
  L.phase = 0;
}
void fmp_setppzrate(int32_t) {}  // PPZ8 always mixes at the driver's rate

void fmp_fadeout(int32_t speed) {
  // The original speed form: larger is faster; 16 is about five seconds.
  const int32_t s = std::clamp(speed, 1, 255);
  // The clamp prevents division by zero and bounds the fade: speed 1 takes 80000 ms and speed 255
  // takes 313 ms.
  Lib().driver.Fadeout(80000 / s);
}
// Zero and negative durations become a fade of 1 ms.
void fmp_fadeout2(int32_t durationMs) { Lib().driver.Fadeout(std::max(durationMs, 1)); }

void fmp_setfmcalc55k(int32_t) {}  // the FM is always computed at 55467 Hz
void fmp_setppzinterpolation(int32_t on) { Lib().driver.SetPpzInterpolation(on != 0); }
void fmp_setadpcmppz8emulate(int32_t on) { Lib().driver.SetAdpcmThroughPpz8(on != 0); }

// With null data this and the other text queries answer for the loaded song.
void fmp_getcomment(char* buffer, const uint8_t* data, int32_t size) {
  std::vector<uint8_t> bytes;
  const bool ok = SongBytes(data, size, &bytes);
  Comment1(buffer, bytes, ok);
}
void fmp_getcomment2(char* buffer, const uint8_t* data, int32_t size) {
  std::vector<uint8_t> bytes;
  const bool ok = SongBytes(data, size, &bytes);
  Comment2(buffer, bytes, ok);
}
void fmp_getcomment3(char* const* buffers, const uint8_t* data, int32_t size) {
  std::vector<uint8_t> bytes;
  const bool ok = SongBytes(data, size, &bytes);
  Comment3(buffers, bytes, ok);
}
void fmp_fgetcomment(char* buffer, const char* fileName) {
  std::vector<uint8_t> bytes;
  const bool ok = FileBytes(fileName, &bytes);
  Comment1(buffer, bytes, ok);
}
void fmp_fgetcomment2(char* buffer, const char* fileName) {
  std::vector<uint8_t> bytes;
  const bool ok = FileBytes(fileName, &bytes);
  Comment2(buffer, bytes, ok);
}
void fmp_fgetcomment3(char* const* buffers, const char* fileName) {
  std::vector<uint8_t> bytes;
  const bool ok = FileBytes(fileName, &bytes);
  Comment3(buffers, bytes, ok);
}

void fmp_getdefinedpcmfilename(char* buffer, const uint8_t* data, int32_t size) {
  std::vector<uint8_t> bytes;
  const bool ok = SongBytes(data, size, &bytes);
  CopyText(buffer, DefinedName(bytes, ok, false, 0), kText);
}
void fmp_getdefinedppzfilename(char* buffer, const uint8_t* data, int32_t size, int32_t index) {
  std::vector<uint8_t> bytes;
  const bool ok = SongBytes(data, size, &bytes);
  CopyText(buffer, DefinedName(bytes, ok, true, index), kText);
}
void fmp_fgetdefinedpcmfilename(char* buffer, const char* fileName) {
  std::vector<uint8_t> bytes;
  const bool ok = FileBytes(fileName, &bytes);
  CopyText(buffer, DefinedName(bytes, ok, false, 0), kText);
}
void fmp_fgetdefinedppzfilename(char* buffer, const char* fileName, int32_t index) {
  std::vector<uint8_t> bytes;
  const bool ok = FileBytes(fileName, &bytes);
  CopyText(buffer, DefinedName(bytes, ok, true, index), kText);
}

void fmp_getmusicfilename(char* buffer) { CopyText(buffer, Lib().songPath, kText); }
void fmp_getpcmfilename(char* buffer) { CopyText(buffer, Lib().pviPath, kText); }
// There is one PPZ8 bank, so any index but 0 gives an empty string.
void fmp_getppzfilename(char* buffer, int32_t index) {
  CopyText(buffer, index == 0 ? Lib().ppzPath : "", kText);
}

void fmp_setfmvoldown(int32_t value) { SetVolumeDown(0, value); }
void fmp_setssgvoldown(int32_t value) { SetVolumeDown(1, value); }
void fmp_setrhythmvoldown(int32_t value) { SetVolumeDown(2, value); }
void fmp_setadpcmvoldown(int32_t value) { SetVolumeDown(3, value); }
void fmp_setppzvoldown(int32_t value) { SetVolumeDown(4, value); }
int32_t fmp_getfmvoldown(void) { return Lib().volumeDown[0]; }
int32_t fmp_getssgvoldown(void) { return Lib().volumeDown[1]; }
int32_t fmp_getrhythmvoldown(void) { return Lib().volumeDown[2]; }
int32_t fmp_getadpcmvoldown(void) { return Lib().volumeDown[3]; }
int32_t fmp_getppzvoldown(void) { return Lib().volumeDown[4]; }

void fmp_setpos(int32_t positionMs) {
  Lib().driver.SeekMs(positionMs);
  Refresh();
}
// Negative ticks are taken as the start of the song.
void fmp_setpos2(int32_t ticks) {
  Lib().driver.SeekTicks(std::max(ticks, 0));
  Refresh();
}
int32_t fmp_getpos(void) { return Lib().driver.PositionMs(); }
int32_t fmp_getpos2(void) { return Lib().driver.Ticks(); }

int32_t fmp_getlength(const char* fileName, int32_t* length, int32_t* loopLength) {
  return Length(fileName, length, loopLength, false);
}
// Both results are in ticks here, while fmp_getlength gives them in milliseconds.
int32_t fmp_getlength2(const char* fileName, int32_t* length, int32_t* loopLength) {
  return Length(fileName, length, loopLength, true);
}
int32_t fmp_getloopcount(void) { return Lib().driver.LoopCount(); }

void fmp_setfmwait(int32_t) {}
void fmp_setssgwait(int32_t) {}
void fmp_setrhythmwait(int32_t) {}
void fmp_setadpcmwait(int32_t) {}

int32_t fmp_getsyncscnt(void) { return Lib().driver.SyncCount(); }
int32_t fmp_getlastsyncexttime(void) { return Lib().driver.LastSyncMs(); }

// Refreshes first, which also rewrites the tempo byte. A host that changes the tempo must write it
// after this call and before fmp_getpcmdata, with no other refreshing call such as fmp_setpos
// between, or the change is lost.
uint8_t* fmp_getworks(void) {
  Refresh();
  return Lib().arena.data() + kWorkOffset;
}
// The base for the offsets stored in the records; it does not refresh them.
uint8_t* fmp_getarenabase(void) { return Lib().arena.data(); }

}  // extern "C"
#pragma GCC visibility pop
