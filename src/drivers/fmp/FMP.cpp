// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/fmp/FMP.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "abi/TempoOffset.h"
#include "drivers/LibraryText.h"
#include "drivers/gFileInfo.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {

namespace wf = hibiki::winfmp;

// Every entry point the library must export, bound at opening.
#define HIBIKI_FMP_ENTRIES(X)                                                                      \
  X(fmp_getversion)                                                                                \
  X(fmp_getinterfaceversion)                                                                       \
  X(fmp_CoCreateInstance) X(fmp_init) X(fmp_load) X(fmp_load2) X(fmp_start) X(fmp_stop) X(         \
      fmp_getpcmdata) X(fmp_maskon) X(fmp_maskoff) X(fmp_loadrhythmsample) X(fmp_setpcmdir)        \
      X(fmp_setpcmrate) X(fmp_setppzrate) X(fmp_fadeout) X(fmp_fadeout2) X(fmp_setfmcalc55k) X(    \
          fmp_setppzinterpolation) X(fmp_setadpcmppz8emulate) X(fmp_getcomment) X(fmp_getcomment2) \
          X(fmp_getcomment3) X(fmp_fgetcomment) X(fmp_fgetcomment2) X(fmp_fgetcomment3) X(         \
              fmp_getdefinedpcmfilename) X(fmp_getdefinedppzfilename)                              \
              X(fmp_fgetdefinedpcmfilename) X(fmp_fgetdefinedppzfilename) X(fmp_getmusicfilename)  \
                  X(fmp_getpcmfilename) X(fmp_getppzfilename) X(fmp_setfmvoldown)                  \
                      X(fmp_setssgvoldown) X(fmp_setrhythmvoldown) X(fmp_setadpcmvoldown)          \
                          X(fmp_setppzvoldown) X(fmp_getfmvoldown) X(fmp_getssgvoldown)            \
                              X(fmp_getrhythmvoldown) X(fmp_getadpcmvoldown) X(fmp_getppzvoldown)  \
                                  X(fmp_setpos) X(fmp_setpos2) X(fmp_getpos) X(fmp_getpos2)        \
                                      X(fmp_getlength) X(fmp_getlength2) X(fmp_getloopcount)       \
                                          X(fmp_setfmwait) X(fmp_setssgwait) X(fmp_setrhythmwait)  \
                                              X(fmp_setadpcmwait) X(fmp_getsyncscnt)               \
                                                  X(fmp_getlastsyncexttime) X(fmp_getworks)        \
                                                      X(fmp_getarenabase)

// Plays FMP songs through a library bound at run time and reads the playing state straight from
// that library's work memory. CheckVersion creates the entry table e_, BindEntries fills it and
// CloseLibrary drops it, so e_ is usable only in between. LoadSong measures, loads and starts a
// song and keeps the length, comments and sample names that SongInfo and Report show later.
// RefreshWork fetches the memory pointers; TrackInfo decodes part records through them and
// compares with cache_ to find new notes. The title and comment readers work from a file's path
// instead of the loaded song.
struct TFMP::Entry {
// decltype takes each slot's type from the library's own declaration, so a changed signature shows
// up at compile time. The name is not evaluated, so nothing has to be linked.
#define HIBIKI_FMP_SLOT(name) decltype(&::name) name = nullptr;
  HIBIKI_FMP_ENTRIES(HIBIKI_FMP_SLOT)
#undef HIBIKI_FMP_SLOT
};

namespace {

constexpr const char* kCaption = "WinFMP.so読み込みエラー";
constexpr size_t kLineBuffer = 256;
constexpr size_t kCommentBuffer = 8193;
constexpr size_t kNameBuffer = 1025;
constexpr size_t kDefinedNameLimit = 14;
// Index is the display track, value the part record in the work area: track 3, shown as SSG 1,
// reads record 18, and track 8, shown as FM 4, reads record 3.
constexpr int kDisplayParts[16] = {0, 1, 2, 18, 19, 20, 10, 6, 3, 4, 5, 11, 12, 13, 14, 15};
// The mask calls number some parts differently from the records: track 7 reads record 6 but is
// muted as part 21. -1 marks a track without a part to mute.
constexpr int kMuteParts[16] = {0, 1, 2, 18, 19, 20, -1, 21, 3, 4, 5, -1, -1, -1, -1, -1};
constexpr const char* kSampleLabels[3] = {"PVI", "PPZ1", "PPZ2"};

bool SameFileName(const std::string& a, const std::string& b) {
  // Folders and ASCII case do not count: "DRUM.PVI" matches "/pcm/drum.pvi".
  const std::string x = FileNamePart(a), y = FileNamePart(b);
  // The sizes are compared first because this form of std::equal reads y for the whole length of
  // x. The casts keep bytes above 127 from reaching tolower as negative values, which is
  // undefined.
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
           return std::tolower(static_cast<unsigned char>(p)) ==
                  std::tolower(static_cast<unsigned char>(q));
         });
}

// FMP songs are at most 64 KiB; a longer file is read only that far.
std::vector<uint8_t> ReadSongFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  bytes.resize(65536);
  // The second resize cuts the buffer to what was really read, so size() is the song's length for
  // the comment calls. A file that cannot be opened gives an empty vector.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return bytes;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be examined simply counts as no file.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// No comment line at all is no text: the file information titles the song by its
// own name.
std::string NonBlank(const std::string& text) {
  const std::string trimmed = TrimmedText(text);
  // "||" is what three empty lines look like once joined. Other text goes back untrimmed; the
  // trimmed copy serves only this test.
  if (trimmed.empty() || trimmed == "||") return {};
  return text;
}

}  // namespace

TFMP::TFMP(IDriverContext& context) : TLibraryAdapter(context, kLibraryFileName) {}

TFMP::~TFMP() { Close(); }

bool TFMP::CheckVersion() {
  // A fresh table at each opening leaves no pointer from an earlier library. The two version
  // entries are bound ahead of the rest, since the version must be known before the full set is
  // demanded.
  e_ = std::make_unique<Entry>();
  if (!BindEntry(Library(), "fmp_getinterfaceversion", e_->fmp_getinterfaceversion) ||
      !BindEntry(Library(), "fmp_getversion", e_->fmp_getversion)) {
    ShowMessage("WinFMP.soが破損しています。", kCaption);
    return false;
  }
  const int32_t version = e_->fmp_getinterfaceversion();
  // Accepts 7 to 99, which the message writes as 0.07 to 0.99.
  if (version < 7 || version >= 100) {
    ShowMessage("WinFMP.soはVer0.07～0.99を使用してください。", kCaption);
    return false;
  }
  // This version only brings a warning; opening goes on.
  if (e_->fmp_getversion() == 14) {
    ShowMessage(
        "WinFMP.so "
        "Ver0.14は推奨されないバージョンです。\rVer0.13以前かVer0."
        "15以降を使うことをおすすめします。",
        kCaption);
  }
  return true;
}

bool TFMP::BindEntries() {
  Entry& e = *e_;
  LibraryLoader& library = Library();
  bool ok = true;
// BindEntry stands before "&& ok" so that it runs for every name even after one has failed.
// However many are absent, a single message follows.
#define HIBIKI_FMP_BIND(name) ok = BindEntry(library, #name, e.name) && ok;
  HIBIKI_FMP_ENTRIES(HIBIKI_FMP_BIND)
#undef HIBIKI_FMP_BIND
  // A library without every entry point is refused (the program carries on).
  if (!ok) ShowMessage("WinFMP.soが破損しています。", kCaption);
  return ok;
}

bool TFMP::StartLibrary(int32_t rate) {
  rhythmLoaded_ = false;
  // Init comes before the rate and the settings, so that those calls act on an initialised
  // library. PushSettings(false) also sets the sample folders and loads the rhythm samples, which
  // the later call from LoadSong leaves alone.
  e_->fmp_init(0);
  e_->fmp_setpcmrate(rate);
  PushSettings(false);
  RefreshWork();
  return true;
}

void TFMP::CloseLibrary() {
  // Both pointers lead into the library's memory and must not outlive it. Nothing is called
  // through e_ here, so this also works after an opening that failed with slots still null.
  work_ = nullptr;
  base_ = nullptr;
  e_.reset();
}

void TFMP::RefreshWork() {
  // The memory belongs to the library and is only borrowed. Callers fetch the pointers again after
  // init, after the start of a song and at each poll instead of trusting old ones.
  work_ = e_->fmp_getworks();
  base_ = e_->fmp_getarenabase();
}

void TFMP::SetPcmFolders() {
  std::vector<std::string> folders;
  const TgFileInfo* info = Context().FileInfo();
  // For an online song its download folder goes ahead of the user's folders. The service is a
  // callable that may be unset, and then only the settings count.
  if (info != nullptr && info->IsOnline()) {
    const auto& online = FileInfoServices().OnlineSampleFolder;
    if (online) folders.push_back(online());
  }
  // The 16 folders in order; empty ones are left out, as the library's list
  // ends at the first empty name.
  for (const auto& folder : Context().Settings().FMPMD.PCMFMPPMDPath)
    if (!folder.empty()) folders.push_back(folder);
  // The pointers are collected only once folders is complete: another push_back could move the
  // strings and leave the earlier c_str() results dangling.
  std::vector<const char*> list;
  for (const auto& folder : folders) list.push_back(folder.c_str());
  list.push_back("");
  e_->fmp_setpcmdir(list.data());
}

void TFMP::PushSettings(bool keepFiles) {
  const TFMPMDINI& s = Context().Settings().FMPMD;
  // When this init is wanted it must precede the calls below, so that the settings have the last
  // word.
  if (s.LoadInitADPCM) e_->fmp_init(0);
  // keepFiles leaves the folder list, the rhythm samples and rhythmLoaded_ as they are. LoadSong
  // passes true and sets the folders itself later.
  if (!keepFiles) {
    SetPcmFolders();
    rhythmLoaded_ = e_->fmp_loadrhythmsample(s.PCMYM2608Path.c_str()) != 0;
    e_->fmp_setfmcalc55k(s.FMCalc55k);
    e_->fmp_setfmcalc55k(0);
  }
  e_->fmp_setppzinterpolation(s.Interpolation);
  e_->fmp_setadpcmppz8emulate(s.ADPCMPPZ8Emulate);
  e_->fmp_setfmvoldown(s.VolFM);
  e_->fmp_setssgvoldown(s.VolSSG);
  e_->fmp_setrhythmvoldown(s.VolRhythm);
  e_->fmp_setadpcmvoldown(s.VolADPCM);
  e_->fmp_setppzvoldown(s.VolPPZ);
  // The init above may have run, so the work pointers are fetched again.
  RefreshWork();
}

std::string TFMP::LoadCodeText(int32_t code) {
  switch (code) {
    case 0:
    case 13:
    case 16: return {};
    case 1: return "FMPerr:ファイルを開けません";
    case 2: return "FMPerr:FMP以外の形式のファイルです";
    case 3: return "FMPerr:PVIを読み込めませんでした";
    case 6: return "FMPerr:PPZを読み込めませんでした";
    case 8: return "FMPerr:PVIファイルが異常です";
    case 11: return "FMPerr:PPZファイルが異常です";
    case 99: return "FMPerr:メモリが足りません";
    default: return TrArgs("FMDerr(%1):未定義（メールお願いします）", {std::to_string(code)});
  }
}

// Decides whether a song goes on after a load code. Absent or broken samples (3, 6, 8, 11) still
// play, although LoadCodeText has a message for them: code 3 shows the PVI text and the song
// starts. Codes 1, 2, 99 and unknown ones end the load.
bool TFMP::LoadCodePlays(int32_t code) {
  switch (code) {
    case 0:
    case 3:
    case 6:
    case 8:
    case 11:
    case 13:
    case 16: return true;
    default: return false;
  }
}

bool TFMP::LoadSong() {
  // Settings changed since the last song take effect here.
  PushSettings(true);
  const TgFileInfo* info = Context().FileInfo();
  const std::string path = info != nullptr ? info->RealPath() : std::string();
  IUiHost* host = Context().UiHost();
  int32_t length = 0, loop = 0;
  if (e_->fmp_getlength(path.c_str(), &length, &loop) == 0) {
    // Most often the file is no FMP song at all, or cannot be read: the load tells which.
    const int32_t code = e_->fmp_load(path.c_str());
    // If the load succeeds where the length call failed, the length is the trouble and gets its
    // own message; otherwise the load's code explains it. Either way the song is given up, and
    // fmp_stop ends what the trial load may have set up.
    const std::string text =
        LoadCodePlays(code) ? std::string("FMPerr:曲長の取得に失敗しました。") : LoadCodeText(code);
    e_->fmp_stop();
    if (host != nullptr) host->ShowInformation(text);
    return false;
  }
  // length_ is the reported length plus the loop once more: 90000 with a loop of 60000 gives
  // 150000. loopLength_ keeps the loop alone.
  length_ = length + loop;
  loopLength_ = loop;
  // PushSettings(true) skipped the folders, and the list depends on the current song being online
  // or not. It has to be in place before fmp_load looks for samples.
  SetPcmFolders();
  const int32_t code = e_->fmp_load(path.c_str());
  const std::string text = LoadCodeText(code);
  if (!text.empty() && host != nullptr) host->ShowInformation(text);
  if (!LoadCodePlays(code)) return false;
  // Runs after the load because it asks which sample files the library has loaded.
  ReadSongFiles(path);
  e_->fmp_start();
  RefreshWork();
  // An empty cache makes the first TrackInfo report each sounding track as a new note, even if its
  // key and voice equal those of the previous song.
  cache_ = {};
  return true;
}

void TFMP::ReadSongFiles(const std::string& path) {
  if (!IsFile(path)) return;
  songFileSize_ = GetFileSize(path);
  std::array<std::array<char, kLineBuffer>, 3> lines{};
  char* buffers[3] = {lines[0].data(), lines[1].data(), lines[2].data()};
  e_->fmp_fgetcomment3(buffers, path.c_str());
  // The buffers start zeroed and the limit is 255, one less than their size, so a line the library
  // leaves alone reads as empty.
  for (size_t i = 0; i < 3; ++i) comments_[i] = BufferText(lines[i].data(), kLineBuffer - 1);
  for (int i = 0; i < 3; ++i) {
    char defined[kNameBuffer] = {};
    char loaded[kNameBuffer] = {};
    // Slot 0 is the PVI file; slots 1 and 2 are the PPZ files, which the library numbers 0 and 1.
    if (i == 0) {
      e_->fmp_getdefinedpcmfilename(defined, nullptr, 0);
      e_->fmp_getpcmfilename(loaded);
    } else {
      e_->fmp_getdefinedppzfilename(defined, nullptr, 0, i - 1);
      e_->fmp_getppzfilename(loaded, i - 1);
    }
    SampleSlot& slot = samples_[static_cast<size_t>(i)];
    slot.label = kSampleLabels[i];
    slot.defined = BufferText(defined, kDefinedNameLimit);
    const std::string file = BufferText(loaded, kNameBuffer - 1);
    // A slot counts as loaded only if the song names a file and the library holds one of the same
    // name. A sample file left from another song therefore does not pass for this one's.
    slot.loaded = !slot.defined.empty() && !file.empty() && SameFileName(slot.defined, file);
  }
}

void TFMP::RenderFrames(int16_t* buffer, int32_t frames, int32_t volume) {
  e_->fmp_getpcmdata(buffer, frames);
  // 1024 is full volume and needs no pass over the buffer. With 512 a sample of 1000 becomes 500;
  // with 2048 a sample of 20000 would be 40000 and is held at 32767. The loop covers two samples
  // per frame.
  if (volume != 1024) {
    for (int32_t i = 0; i < frames * 2; ++i) {
      const int32_t v = buffer[i] * volume / 1024;
      buffer[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
  }
}

void TFMP::PollLibrary(TPlayStatus& status) {
  RefreshWork();
  status.LoopCount = e_->fmp_getloopcount();
  // Without a work area the song counts as over, so the player does not wait for an end it cannot
  // see.
  status.Stopped = work_ == nullptr || work_[wf::kWorkPlaying] == 0;
}

void TFMP::FadeLibrary() { e_->fmp_fadeout2(5000); }

void TFMP::StopSong() { e_->fmp_stop(); }

void TFMP::SeekSong(int32_t position) { e_->fmp_setpos(position); }

int TFMP::DisplayPart(int channel) {
  return channel >= 0 && channel < 16 ? kDisplayParts[channel] : -1;
}

int TFMP::MutePart(int channel) { return channel >= 0 && channel < 16 ? kMuteParts[channel] : -1; }

void TFMP::MuteChannel(int channel, bool muted) {
  const int part = MutePart(channel);
  if (muted)
    e_->fmp_maskon(0, part);
  else
    e_->fmp_maskoff(0, part);
}

void TFMP::ApplyTempo(int32_t offset) {
  if (work_ == nullptr) return;
  // FMP's tempo is a timer-B value (the period is 256 - value): it gets the
  // value whose period gives the speed every driver gives the offset.
  const int32_t song = std::clamp(WorkValue(wf::kWorkSongTempo), 0, 255);
  // The base is the song's own tempo, not the value last written, so repeating this before every
  // block does not add up. A song value of 200 has period 56; at double speed the period is 28 and
  // the value 228. Offset 0 uses the song's value directly.
  const double period = (256 - song) / tempo::SpeedFactor(offset);
  const auto value = offset == 0 ? song : static_cast<int32_t>(std::lround(256 - period));
  // Slowing can leave the byte's range: song value 10 has period 246, at half speed 492, which
  // gives -236 and is stored as 0.
  work_[wf::kWorkTempo] = static_cast<uint8_t>(std::clamp(value, 0, 255));
}

int32_t TFMP::WorkValue(int offset) const {
  return work_ == nullptr ? 0 : ReadField32(work_ + offset);
}

const uint8_t* TFMP::PartRecord(int channel) const {
  // A track outside 0..15 has part -1 and gives null, as does an absent work area. Callers must
  // test for null before reading fields.
  const int part = DisplayPart(channel);
  if (work_ == nullptr || part < 0 || part >= wf::kWorkParts) return nullptr;
  return work_ + wf::kWorkRecords + wf::kRecordSize * part;
}

// Brings the volumes of the different sound sources closer to one scale for the display. A nonzero
// second volume field wins over the first.
int32_t TFMP::Velocity(int c, const uint8_t* r) {
  const int32_t alternative = ReadField32(r + wf::kPartVolume2);
  const int32_t v = alternative != 0 ? alternative : ReadField32(r + wf::kPartVolume);
  if ((c >= 0 && c <= 2) || (c >= 8 && c <= 10)) return v * 4;
  if (c == 7) return v * 2;
  // The SSG tracks use two scales: a plain volume of 12 becomes 96, while a second volume of 101
  // is halved, rounding up, to 51.
  if (c >= 3 && c <= 5) return alternative == 0 ? v * 8 : (v + 1) / 2;
  return v;
}

int32_t TFMP::Pan(int c, const uint8_t* r) {
  if ((c >= 3 && c <= 5) || c == 7) return 3;
  // Only the top two bits of the low byte count, and they change places: 0x80 gives 1, 0x40 gives
  // 2, both give 3, neither gives 0. The tracks handled above are fixed at 3.
  switch (ReadField32(r + wf::kPartPan) & 0xC0) {
    case 0x40: return 2;
    case 0x80: return 1;
    case 0xC0: return 3;
    default: return 0;
  }
}

void TFMP::TrackInfo(TVisual& visual) {
  IVisualSink& sink = Context().VisualSink();
  for (int c = 0; c < 16; ++c) {
    const uint8_t* r = PartRecord(c);
    if (r == nullptr) continue;
    const int32_t key = ReadField32(r + wf::kPartKey);
    // The display's key numbers lie 3 below the library's: key 40 becomes 37, and keys under 3
    // stay at 0.
    const int32_t keyCode = std::max(0, key - 3);
    const int32_t voice = ReadField32(r + wf::kPartVoice);
    const int32_t velocity = Velocity(c, r);
    const auto data = static_cast<uint32_t>(ReadField32(r + wf::kPartData));
    TVisualChannel& channel = visual.Channels[static_cast<size_t>(c)];
    // Only tracks 0 to 7 get text lines; the others have theirs cleared.
    if (c < 8) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "K%3d D:%4d   Pitch:%4d Data:", key == wf::kKeyNone ? 0 : keyCode,
                    ReadField32(r + wf::kPartDetune), ReadField32(r + wf::kPartPitch));
      std::string line1 = text;
      // data is an offset from base_, with 0 for no data. Zeros are shown then, as there are no
      // bytes to read.
      if (data == 0 || base_ == nullptr) {
        line1 += "0000:000000";
      } else {
        const uint8_t* p = base_ + data;
        std::snprintf(text, sizeof text, "%02X%02X:%02X%02X%02X", p[0], p[1], p[2], p[3], p[4]);
        line1 += text;
      }
      channel.Line1 = line1;
      char pointer[16];
      std::snprintf(pointer, sizeof pointer, "%08X", data);
      std::snprintf(text, sizeof text, "@%3d v%3d-%3d Freq:%5d-%5d P:%s", voice,
                    ReadField32(r + wf::kPartVolume), velocity, ReadField32(r + wf::kPartFreq1),
                    ReadField32(r + wf::kPartFreq2), pointer);
      channel.Line2 = text;
    } else {
      channel.Line1.clear();
      channel.Line2.clear();
    }
    ChannelCache& entry = cache_[static_cast<size_t>(c)];
    // Forgetting the note here makes the same key and voice count as new when the track sounds
    // again.
    if (ReadField32(r + wf::kPartSounding) == 0) {
      entry = ChannelCache{};
      sink.KeyOff(c);
      continue;
    }
    // Updated on each pass, also while a note is held, so bends stay visible. A key is 64 steps:
    // key code 37 with detune 2 and pitch -1 gives 2368 + 4 = 2372.
    visual.Pitch[static_cast<size_t>(c)] =
        keyCode * 64 + (ReadField32(r + wf::kPartDetune) + ReadField32(r + wf::kPartPitch)) * 4;
    // A held note ends here, so KeyOn goes out once per note, and pan, voice and key code are
    // those of its start. A changed voice on the same key counts as a new note.
    if (entry.sounding && entry.keyCode == keyCode && entry.voice == voice) continue;
    entry = ChannelCache{true, keyCode, voice};
    sink.KeyOn(c, velocity);
    channel.Panpot = Pan(c, r);
    channel.Voice = voice;
    channel.KeyCode = keyCode;
  }
}

void TFMP::SongInfo(TVisual& visual) {
  visual.PlayTime = static_cast<uint32_t>(e_->fmp_getpos());
  visual.Position = static_cast<uint32_t>(e_->fmp_getpos());
  visual.Length = static_cast<uint32_t>(length_);
  visual.Position2 = static_cast<uint32_t>(e_->fmp_getpos2());
  // The display field is one byte, hence the clamp before the cast.
  visual.Tempo = static_cast<uint8_t>(std::clamp(WorkValue(wf::kWorkShownTempo), 0, 255));
  visual.LoopCount = e_->fmp_getloopcount();
}

int32_t TFMP::Position() { return e_->fmp_getpos(); }

int32_t TFMP::Length() { return length_; }

std::string TFMP::Credits() {
  std::string text = "FMP for Windows 「FMPWin」\r\n";
  char line[96];
  // Ready() is asked before each call because e_ is null while the library is closed; the versions
  // then read 0.00. A version of 14 prints as 0.14.
  std::snprintf(line, sizeof line, "Ver%1.2f InterfaceVer%1.2f\r\n",
                (Ready() ? e_->fmp_getversion() : 0) / 100.0,
                (Ready() ? e_->fmp_getinterfaceversion() : 0) / 100.0);
  text += line;
  text += "WinFMP: Hibiki's own FMP-compatible driver library\r\n";
  text += "FM sound generator: Hibiki's own YM2608 (OPNA) emulation\r\n";
  text += "FMP: the PC-98 music driver whose songs (FMP, PLAY6, PDZF) it plays\r\n";
  text += "PPZ8: PCM driver by UKKY; PPZ8 playback is Hibiki's own\r\n";
  text += rhythmLoaded_ ? "YM2608 RhythmSample loaded.\r\n" : "YM2608 RhythmSample not found.\r\n";
  return text;
}

std::string TFMP::FileTitle(const std::string& path) {
  if (!IsFile(path)) return {};
  // The file is read before the lock is taken, so slow disk access does not hold up rendering.
  // Ready() is asked under the lock, where the library cannot be closed until the call is done.
  const std::vector<uint8_t> bytes = ReadSongFile(path);
  std::string joined;
  {
    RWLock::ReadGuard guard(AdapterLock());
    if (!Ready()) return {};
    std::array<std::array<char, kLineBuffer>, 3> lines{};
    char* buffers[3] = {lines[0].data(), lines[1].data(), lines[2].data()};
    e_->fmp_getcomment3(buffers, bytes.data(), static_cast<int32_t>(bytes.size()));
    // Empty lines keep their place: "A", "" and "C" give "A||C".
    joined = BufferText(lines[0].data(), 255) + "|" + BufferText(lines[1].data(), 255) + "|" +
             BufferText(lines[2].data(), 255);
  }
  return NonBlank(joined);
}

std::string TFMP::FileComment(const std::string& path) {
  if (!IsFile(path)) return {};
  const std::vector<uint8_t> bytes = ReadSongFile(path);
  std::vector<char> block(kCommentBuffer, 0);
  {
    RWLock::ReadGuard guard(AdapterLock());
    if (!Ready()) return {};
    e_->fmp_getcomment2(block.data(), bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  // The first three lines: CR becomes "|" (the third ends the text), LF is dropped,
  // a two-byte character's trail byte is copied as it is.
  std::string text;
  int crs = 0;
  // The bound stops one byte early so that block[i + 1] can be read below.
  for (size_t i = 0; i + 1 < block.size() && block[i] != 0; ++i) {
    const char c = block[i];
    // A lead byte with nothing after it falls through and is copied alone, which keeps the loop
    // from stepping over the end of the text.
    if (!IsSingleByteChar(c) && block[i + 1] != 0) {
      text += c;
      text += block[++i];
      continue;
    }
    if (c == '\r') {
      // "A\r\nB\r\nC\r\nD" gives "A|B|C": the third CR ends the text without adding a bar.
      if (++crs == 3) break;
      text += '|';
    } else if (c != '\n') {
      text += c;
    }
  }
  return NonBlank(text);
}

std::string TFMP::DefinedName(const std::string& path, bool ppz) {
  RWLock::ReadGuard guard(AdapterLock());
  if (!Ready() || !IsFile(path)) return {};
  char buffer[kNameBuffer] = {};
  // Of the PPZ files only the first, index 0, is asked for.
  if (ppz)
    e_->fmp_fgetdefinedppzfilename(buffer, path.c_str(), 0);
  else
    e_->fmp_fgetdefinedpcmfilename(buffer, path.c_str());
  return BufferText(buffer, kDefinedNameLimit);
}

std::string TFMP::DefinedPviName(const std::string& path) { return DefinedName(path, false); }
std::string TFMP::DefinedPpzName(const std::string& path) { return DefinedName(path, true); }

std::vector<TSongSampleFile> TFMP::SongSampleFiles(const std::string& path) {
  std::vector<TSongSampleFile> files;
  // A name that comes back empty is left out, so a song without samples gives an empty list.
  for (TSongSampleFile f :
       {TSongSampleFile{"PVI", DefinedPviName(path)}, TSongSampleFile{"PPZ", DefinedPpzName(path)}})
    if (!f.Name.empty()) files.push_back(std::move(f));
  return files;
}

bool TFMP::ReadTitle(const std::string& path, std::string* title, std::string* comment) {
  {
    // The guard ends with this block because FileTitle and FileComment take the lock themselves; a
    // nested read lock could hang behind a waiting writer.
    RWLock::ReadGuard guard(AdapterLock());
    if (!Ready()) return false;
  }
  // A null pointer means the text is not wanted, and its file read is skipped.
  if (title != nullptr) *title = FileTitle(path);
  if (comment != nullptr) *comment = FileComment(path);
  return true;
}

// Numbers run on across the gaps between tracks of one family: track 8 is FM 8 - 5 + 1 = 4,
// following FM 3 on track 2, and track 11 is PPZ 2, following PPZ 1 on track 6.
TChannelName TFMP::ChannelName(int track) {
  if (track >= 0 && track <= 2) return {"FM", track + 1};
  if (track >= 3 && track <= 5) return {"SSG", track - 3 + 1};
  if (track == 6) return {"PPZ", 1};
  if (track == 7) return {"PCM", 1};
  if (track >= 8 && track <= 10) return {"FM", track - 5 + 1};
  if (track >= 11 && track <= 15) return {"PPZ", track - 10 + 1};
  return {"nil", track + 1};
}

void TFMP::Report(TDriverReport& r, DriverMode /*mode*/, TDriverAdapter* adapter,
                  const TgFileInfo* info) {
  // The cast gives null both for no adapter and for one of another class. The report then keeps
  // its full set of lines, with "no use." for the samples and empty comments.
  const auto* fmp = dynamic_cast<const TFMP*>(adapter);
  r.Line();
  r.Line("DriverMode:FMP [WinFMP.so]");
  r.Line();
  ReportFileLines(r, info);
  r.Line();
  for (size_t i = 0; i < 3; ++i) {
    const SampleSlot slot = fmp != nullptr ? fmp->samples_[i] : SampleSlot{};
    const std::string value = slot.defined.empty()
                                  ? "no use."
                                  : slot.defined + " " + (slot.loaded ? "loaded." : "not found.");
    r.Line(std::string(kSampleLabels[i]) + "_Filename=" + value);
  }
  r.Line();
  r.Line("Comments...");
  for (size_t i = 0; i < 3; ++i) r.Line(fmp != nullptr ? fmp->comments_[i] : std::string());
}

}  // namespace hibiki
