// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/pmd/PMD.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "abi/TempoOffset.h"
#include "drivers/LibraryText.h"
#include "drivers/PluginFolder.h"
#include "drivers/gFileInfo.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {

namespace pw = hibiki::pmdwin;

// Plays PMD songs through the separately loaded PMDWin.so and turns the driver's work memory into
// play status, channel display and song texts. The struct here holds one pointer for each library
// function, typed from its declaration and null until bound. CheckVersion creates the struct,
// BindEntries fills it and StartLibrary initialises the library, so they must run in that order.
// LoadSong then loads and starts a song, RenderFrames pulls its samples, and PollLibrary and
// TrackInfo read the part records through work_ and base_, two pointers into library memory that
// RefreshWork fetches again. The memo methods can be asked about files that are not playing, so
// they take the adapter lock and check Ready() themselves.
struct TPMD::Entry {
  decltype(&::getversion) getversion = nullptr;
  decltype(&::getinterfaceversion) getinterfaceversion = nullptr;
  decltype(&::pmd_CoCreateInstance) pmd_CoCreateInstance = nullptr;
  decltype(&::pmdwininit) pmdwininit = nullptr;
  decltype(&::loadrhythmsample) loadrhythmsample = nullptr;
  decltype(&::setpcmdir) setpcmdir = nullptr;
  decltype(&::setpcmrate) setpcmrate = nullptr;
  decltype(&::setppzrate) setppzrate = nullptr;
  decltype(&::setppsuse) setppsuse = nullptr;
  decltype(&::setrhythmwithssgeffect) setrhythmwithssgeffect = nullptr;
  decltype(&::setpmd86pcmmode) setpmd86pcmmode = nullptr;
  decltype(&::getpmd86pcmmode) getpmd86pcmmode = nullptr;
  decltype(&::music_load) music_load = nullptr;
  decltype(&::music_load2) music_load2 = nullptr;
  decltype(&::music_start) music_start = nullptr;
  decltype(&::music_stop) music_stop = nullptr;
  decltype(&::fadeout) fadeout = nullptr;
  decltype(&::fadeout2) fadeout2 = nullptr;
  decltype(&::getpcmdata) getpcmdata = nullptr;
  decltype(&::setfmcalc55k) setfmcalc55k = nullptr;
  decltype(&::setppsinterpolation) setppsinterpolation = nullptr;
  decltype(&::setp86interpolation) setp86interpolation = nullptr;
  decltype(&::setppzinterpolation) setppzinterpolation = nullptr;
  decltype(&::getmemo) getmemo = nullptr;
  decltype(&::getmemo2) getmemo2 = nullptr;
  decltype(&::getmemo3) getmemo3 = nullptr;
  decltype(&::fgetmemo) fgetmemo = nullptr;
  decltype(&::fgetmemo2) fgetmemo2 = nullptr;
  decltype(&::fgetmemo3) fgetmemo3 = nullptr;
  decltype(&::getmusicfilename) getmusicfilename = nullptr;
  decltype(&::getpcmfilename) getpcmfilename = nullptr;
  decltype(&::getppcfilename) getppcfilename = nullptr;
  decltype(&::getppsfilename) getppsfilename = nullptr;
  decltype(&::getp86filename) getp86filename = nullptr;
  decltype(&::getppzfilename) getppzfilename = nullptr;
  decltype(&::ppc_load) ppc_load = nullptr;
  decltype(&::pps_load) pps_load = nullptr;
  decltype(&::p86_load) p86_load = nullptr;
  decltype(&::ppz_load) ppz_load = nullptr;
  decltype(&::maskon) maskon = nullptr;
  decltype(&::maskoff) maskoff = nullptr;
  decltype(&::setfmvoldown) setfmvoldown = nullptr;
  decltype(&::setssgvoldown) setssgvoldown = nullptr;
  decltype(&::setrhythmvoldown) setrhythmvoldown = nullptr;
  decltype(&::setadpcmvoldown) setadpcmvoldown = nullptr;
  decltype(&::setppzvoldown) setppzvoldown = nullptr;
  decltype(&::getfmvoldown) getfmvoldown = nullptr;
  decltype(&::getfmvoldown2) getfmvoldown2 = nullptr;
  decltype(&::getssgvoldown) getssgvoldown = nullptr;
  decltype(&::getssgvoldown2) getssgvoldown2 = nullptr;
  decltype(&::getrhythmvoldown) getrhythmvoldown = nullptr;
  decltype(&::getrhythmvoldown2) getrhythmvoldown2 = nullptr;
  decltype(&::getadpcmvoldown) getadpcmvoldown = nullptr;
  decltype(&::getadpcmvoldown2) getadpcmvoldown2 = nullptr;
  decltype(&::getppzvoldown) getppzvoldown = nullptr;
  decltype(&::getppzvoldown2) getppzvoldown2 = nullptr;
  decltype(&::setpos) setpos = nullptr;
  decltype(&::setpos2) setpos2 = nullptr;
  decltype(&::getpos) getpos = nullptr;
  decltype(&::getpos2) getpos2 = nullptr;
  decltype(&::getlength) getlength = nullptr;
  decltype(&::getlength2) getlength2 = nullptr;
  decltype(&::getloopcount) getloopcount = nullptr;
  decltype(&::setfmwait) setfmwait = nullptr;
  decltype(&::setssgwait) setssgwait = nullptr;
  decltype(&::setrhythmwait) setrhythmwait = nullptr;
  decltype(&::setadpcmwait) setadpcmwait = nullptr;
  decltype(&::getopenwork) getopenwork = nullptr;
  decltype(&::getpartwork) getpartwork = nullptr;
  decltype(&::getarenabase) getarenabase = nullptr;
};

namespace {

// Room for 1024 bytes of memo text and a closing zero; readers pass kMemoBuffer - 1 to BufferText
// as the limit.
constexpr size_t kMemoBuffer = 1025;
constexpr const char* kCaption = "PMDWin.so読み込みエラー";
// Maps a display channel to the library's part number. Channels 3 to 5 (SSG) are parts 6 to 8,
// channels 6 and 7 (PCM, rhythm) parts 9 and 10, channels 8 to 10 (FM 4 to 6) go back to parts 3
// to 5, and channels 11 to 15 (PPZ) are parts 16 to 20. The order must agree with ChannelName.
constexpr int kChannelParts[16] = {0, 1, 2, 6, 7, 8, 9, 10, 3, 4, 5, 16, 17, 18, 19, 20};
constexpr const char* kMemoPrefix[6] = {
    "Title   :", "Composer:", "Arranger:", "Memo1   :", "Memo2   :", "Memo3   :"};
// In the order of sampleNames_, which ReadSongFiles fills from memo indexes 0, -1 and -2.
constexpr const char* kSampleLabels[3] = {"PCM,PPC", "PPS", "PPZ"};

// Returns an empty vector when the file cannot be opened, so a caller cannot tell that from an
// empty file.
std::vector<uint8_t> ReadRegularFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t chunk[65536];
  size_t n;
  // The size is tested after each read, so reading stops once 16 MiB have been gathered and the
  // rest of a longer file is left out. JoinedMemo relies on this bound when it passes the size as
  // a 32-bit integer.
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() < (16u << 20)) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  std::fclose(f);
  return bytes;
}

// The error_code overload keeps a missing or unreadable path from throwing; such a path simply
// counts as no file.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

TPMD::TPMD(IDriverContext& context) : TLibraryAdapter(context, kLibraryFileName) {}

// Close() runs here, while the object is still a TPMD, because virtual calls made from a base
// destructor would no longer reach this class's overrides.
TPMD::~TPMD() { Close(); }

// Binds just the one entry needed to judge the library, before BindEntries asks for the others.
// The version is in hundredths, so 21 means 0.21; values from 21 to 199 are accepted, and 30
// brings up a warning but still passes.
bool TPMD::CheckVersion() {
  e_ = std::make_unique<Entry>();
  // A library without the version entry is a damaged one.
  if (!BindEntry(Library(), "getinterfaceversion", e_->getinterfaceversion)) {
    ShowMessage("PMDWin.soが破損しています。", kCaption);
    return false;
  }
  const int32_t version = e_->getinterfaceversion();
  if (version < 21 || version >= 200) {
    ShowMessage("PMDWin.soはVer0.21～0.99を使用してください。", kCaption);
    return false;
  }
  if (version == 30) {
    ShowMessage(
        "PMDWin.so "
        "Ver0.30は推奨されないバージョンです。\rVer0.29以前かVer0."
        "31以降を使うことをおすすめします。",
        kCaption);
  }
  return true;
}

// Needs the Entry that CheckVersion created, and leaves out getinterfaceversion, which was bound
// there. BindEntry stands before "&& ok" on each line so that it still runs after an earlier
// failure; with the operands swapped, the first missing entry would leave the later pointers
// unbound.
bool TPMD::BindEntries() {
  Entry& e = *e_;
  LibraryLoader& library = Library();
  bool ok = true;
  ok = BindEntry(library, "getversion", e.getversion) && ok;
  ok = BindEntry(library, "pmd_CoCreateInstance", e.pmd_CoCreateInstance) && ok;
  ok = BindEntry(library, "pmdwininit", e.pmdwininit) && ok;
  ok = BindEntry(library, "loadrhythmsample", e.loadrhythmsample) && ok;
  ok = BindEntry(library, "setpcmdir", e.setpcmdir) && ok;
  ok = BindEntry(library, "setpcmrate", e.setpcmrate) && ok;
  ok = BindEntry(library, "setppzrate", e.setppzrate) && ok;
  ok = BindEntry(library, "setppsuse", e.setppsuse) && ok;
  ok = BindEntry(library, "setrhythmwithssgeffect", e.setrhythmwithssgeffect) && ok;
  ok = BindEntry(library, "setpmd86pcmmode", e.setpmd86pcmmode) && ok;
  ok = BindEntry(library, "getpmd86pcmmode", e.getpmd86pcmmode) && ok;
  ok = BindEntry(library, "music_load", e.music_load) && ok;
  ok = BindEntry(library, "music_load2", e.music_load2) && ok;
  ok = BindEntry(library, "music_start", e.music_start) && ok;
  ok = BindEntry(library, "music_stop", e.music_stop) && ok;
  ok = BindEntry(library, "fadeout", e.fadeout) && ok;
  ok = BindEntry(library, "fadeout2", e.fadeout2) && ok;
  ok = BindEntry(library, "getpcmdata", e.getpcmdata) && ok;
  ok = BindEntry(library, "setfmcalc55k", e.setfmcalc55k) && ok;
  ok = BindEntry(library, "setppsinterpolation", e.setppsinterpolation) && ok;
  ok = BindEntry(library, "setp86interpolation", e.setp86interpolation) && ok;
  ok = BindEntry(library, "setppzinterpolation", e.setppzinterpolation) && ok;
  ok = BindEntry(library, "getmemo", e.getmemo) && ok;
  ok = BindEntry(library, "getmemo2", e.getmemo2) && ok;
  ok = BindEntry(library, "getmemo3", e.getmemo3) && ok;
  ok = BindEntry(library, "fgetmemo", e.fgetmemo) && ok;
  ok = BindEntry(library, "fgetmemo2", e.fgetmemo2) && ok;
  ok = BindEntry(library, "fgetmemo3", e.fgetmemo3) && ok;
  ok = BindEntry(library, "getmusicfilename", e.getmusicfilename) && ok;
  ok = BindEntry(library, "getpcmfilename", e.getpcmfilename) && ok;
  ok = BindEntry(library, "getppcfilename", e.getppcfilename) && ok;
  ok = BindEntry(library, "getppsfilename", e.getppsfilename) && ok;
  ok = BindEntry(library, "getp86filename", e.getp86filename) && ok;
  ok = BindEntry(library, "getppzfilename", e.getppzfilename) && ok;
  ok = BindEntry(library, "ppc_load", e.ppc_load) && ok;
  ok = BindEntry(library, "pps_load", e.pps_load) && ok;
  ok = BindEntry(library, "p86_load", e.p86_load) && ok;
  ok = BindEntry(library, "ppz_load", e.ppz_load) && ok;
  ok = BindEntry(library, "maskon", e.maskon) && ok;
  ok = BindEntry(library, "maskoff", e.maskoff) && ok;
  ok = BindEntry(library, "setfmvoldown", e.setfmvoldown) && ok;
  ok = BindEntry(library, "setssgvoldown", e.setssgvoldown) && ok;
  ok = BindEntry(library, "setrhythmvoldown", e.setrhythmvoldown) && ok;
  ok = BindEntry(library, "setadpcmvoldown", e.setadpcmvoldown) && ok;
  ok = BindEntry(library, "setppzvoldown", e.setppzvoldown) && ok;
  ok = BindEntry(library, "getfmvoldown", e.getfmvoldown) && ok;
  ok = BindEntry(library, "getfmvoldown2", e.getfmvoldown2) && ok;
  ok = BindEntry(library, "getssgvoldown", e.getssgvoldown) && ok;
  ok = BindEntry(library, "getssgvoldown2", e.getssgvoldown2) && ok;
  ok = BindEntry(library, "getrhythmvoldown", e.getrhythmvoldown) && ok;
  ok = BindEntry(library, "getrhythmvoldown2", e.getrhythmvoldown2) && ok;
  ok = BindEntry(library, "getadpcmvoldown", e.getadpcmvoldown) && ok;
  ok = BindEntry(library, "getadpcmvoldown2", e.getadpcmvoldown2) && ok;
  ok = BindEntry(library, "getppzvoldown", e.getppzvoldown) && ok;
  ok = BindEntry(library, "getppzvoldown2", e.getppzvoldown2) && ok;
  ok = BindEntry(library, "setpos", e.setpos) && ok;
  ok = BindEntry(library, "setpos2", e.setpos2) && ok;
  ok = BindEntry(library, "getpos", e.getpos) && ok;
  ok = BindEntry(library, "getpos2", e.getpos2) && ok;
  ok = BindEntry(library, "getlength", e.getlength) && ok;
  ok = BindEntry(library, "getlength2", e.getlength2) && ok;
  ok = BindEntry(library, "getloopcount", e.getloopcount) && ok;
  ok = BindEntry(library, "setfmwait", e.setfmwait) && ok;
  ok = BindEntry(library, "setssgwait", e.setssgwait) && ok;
  ok = BindEntry(library, "setrhythmwait", e.setrhythmwait) && ok;
  ok = BindEntry(library, "setadpcmwait", e.setadpcmwait) && ok;
  ok = BindEntry(library, "getopenwork", e.getopenwork) && ok;
  ok = BindEntry(library, "getpartwork", e.getpartwork) && ok;
  ok = BindEntry(library, "getarenabase", e.getarenabase) && ok;
  // A library without every entry point is refused (the program carries on).
  if (!ok) ShowMessage("PMDWin.soが破損しています。", kCaption);
  return ok;
}

// The library is initialised before the rate and the settings are handed to it.
// PushSettings(false) is the full form, which also sets the sample folders and loads the rhythm
// samples, and so decides rhythmLoaded_.
bool TPMD::StartLibrary(int32_t rate) {
  rhythmLoaded_ = false;
  e_->pmdwininit(nullptr);
  e_->setpcmrate(rate);
  PushSettings(false);
  RefreshWork();
  return true;
}

// work_ and base_ point into the library's memory, so they are dropped together with the entry
// pointers. WorkValue and PartRecord test them for null; code that calls through e_ has to check
// Ready() instead.
void TPMD::CloseLibrary() {
  work_ = nullptr;
  base_ = nullptr;
  e_.reset();
}

// Fetches both pointers anew instead of trusting the old ones. They belong together: the work area
// holds offsets that are counted from the arena base.
void TPMD::RefreshWork() {
  work_ = static_cast<uint8_t*>(e_->getopenwork());
  base_ = e_->getarenabase();
}

// Hands the library its sample search folders, with the online folder ahead of the configured ones
// when the current song is online. Because the result depends on the current song, LoadSong calls
// this again for each song it loads.
void TPMD::SetPcmFolders() {
  std::vector<std::string> folders;
  const TgFileInfo* info = Context().FileInfo();
  if (info != nullptr && info->IsOnline()) {
    const auto& online = FileInfoServices().OnlineSampleFolder;
    if (online) folders.push_back(online());
  }
  // Empty folder names are left out: the library's list ends at the first empty name.
  for (const auto& folder : Context().Settings().FMPMD.PCMFMPPMDPath) {
    if (!folder.empty()) folders.push_back(folder);
  }
  // The pointers are taken after the last push_back to folders, since growing that vector could
  // move the strings and leave the pointers dangling. The emptiness test is repeated because the
  // online folder was added without one.
  std::vector<const char*> list;
  for (const auto& folder : folders) {
    if (!folder.empty()) list.push_back(folder.c_str());
  }
  // The empty name is the end mark of the list, so it must come last.
  list.push_back("");
  e_->setpcmdir(list.data());
}

// Passes the user's settings to the library. With keepFiles true, as LoadSong calls it, the
// folders, the rhythm samples and the FM calculation mode are left as they are, which spares
// reading the rhythm samples again for each song.
void TPMD::PushSettings(bool keepFiles) {
  const TFMPMDINI& s = Context().Settings().FMPMD;
  // Comes first, so that the settings below are applied to the freshly initialised library and not
  // before it.
  if (s.LoadInitADPCM) e_->pmdwininit(nullptr);
  if (!keepFiles) {
    SetPcmFolders();
    rhythmLoaded_ = e_->loadrhythmsample(s.PCMYM2608Path.c_str()) != 0;
    e_->setfmcalc55k(s.FMCalc55k);
  }
  e_->setppsinterpolation(s.Interpolation);
  e_->setp86interpolation(s.Interpolation);
  e_->setppzinterpolation(s.Interpolation);
  e_->setppsuse(s.PPSUse);
  e_->setrhythmwithssgeffect(s.RhythmWithSSGEffect);
  e_->setpmd86pcmmode(s.PMD86PCMMode);
  e_->setfmvoldown(s.VolFM);
  e_->setssgvoldown(s.VolSSG);
  e_->setrhythmvoldown(s.VolRhythm);
  e_->setadpcmvoldown(s.VolADPCM);
  e_->setppzvoldown(s.VolPPZ);
  // The pointers are fetched again because the library may just have been initialised anew above.
  RefreshWork();
}

// Turns a music_load result into a message, empty when there is nothing to tell (0 and 13 to 17).
// A text does not mean that the song failed: code 3 reports an unread PPC file, yet LoadCodePlays
// lets the song play. A code without its own case, such as 10, is shown with its number.
std::string TPMD::LoadCodeText(int32_t code) {
  switch (code) {
    case 0:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17: return {};
    case 1: return "PMDerr:ファイルを開けません";
    case 2: return "PMDerr:PMD以外の形式のファイルです";
    case 3: return "PMDerr:PPCを読み込めませんでした";
    case 4: return "PMDerr:P86を読み込めませんでした";
    case 5: return "PMDerr:PPSを読み込めませんでした";
    case 6: return "PMDerr:PPZ1を読み込めませんでした";
    case 7: return "PMDerr:PPZ2を読み込めませんでした";
    case 8: return "PMDerr:PPCファイルが異常です";
    case 9: return "PMDerr:P86ファイルが異常です";
    case 11: return "PMDerr:PPZ1ファイルが異常です";
    case 12: return "PMDerr:PPZ2ファイルが異常です";
    case 99: return "PMDerr:メモリが足りません";
    case 999: return "PMDerr:未定義（メールお願いします）";
    default: return TrArgs("PMDerr(%1):未定義（メールお願いします）", {std::to_string(code)});
  }
}

// Tells whether the song can play in spite of the load result. Trouble with sample files (3 to 9,
// 11 and 12) costs the samples but not the song, while 1, 2, 99, 999 and unlisted codes stop the
// load. A new code has to be weighed both here and in LoadCodeText.
bool TPMD::LoadCodePlays(int32_t code) {
  switch (code) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17: return true;
    default: return false;
  }
}

// Measures the song, loads it, reads its texts and starts it, in that order. False means that
// nothing was started; true can still come with a message on screen when a sample file was
// missing.
bool TPMD::LoadSong() {
  composer_.clear();
  // Applies the current settings to each new song without loading the rhythm samples again.
  PushSettings(true);
  const TgFileInfo* info = Context().FileInfo();
  const std::string path = info != nullptr ? info->RealPath() : std::string();
  IUiHost* host = Context().UiHost();
  int32_t length = 0, loop = 0;
  if (e_->getlength(path.c_str(), &length, &loop) == 0) {
    // Most often the file is no PMD song at all: the load tells which it is.
    const int32_t code = e_->music_load(path.c_str());
    // If the load result says the song would play, the length really was the problem and the
    // message says so; otherwise the load's own reason is shown.
    const std::string text =
        LoadCodePlays(code) ? std::string("PMDerr:曲長の取得に失敗しました。") : LoadCodeText(code);
    if (code == 0) e_->music_stop();
    if (host != nullptr) host->ShowInformation(text);
    return false;
  }
  // The total counts the loop part once more: a length of 90000 with a loop of 30000 gives 120000.
  // A song with no loop keeps its plain length.
  length_ = length + loop;
  loopLength_ = loop;
  // PushSettings(true) skipped the folders, and they must be set before music_load looks for the
  // song's sample files.
  SetPcmFolders();
  const int32_t code = e_->music_load(path.c_str());
  const std::string text = LoadCodeText(code);
  if (!text.empty() && host != nullptr) host->ShowInformation(text);
  if (!LoadCodePlays(code)) return false;
  ReadSongFiles(path);
  e_->music_start();
  RefreshWork();
  // Forgets the previous song's notes. Otherwise a first note with the same key and voice as the
  // last one shown would be taken as still held, and TrackInfo would send no key-on for it.
  cache_ = {};
  return true;
}

// Keeps the memo lines and sample names that Report prints. The memo calls here pass a null path
// and so name no file, unlike those in FileMemo; LoadSong therefore calls this after music_load.
void TPMD::ReadSongFiles(const std::string& path) {
  if (!IsFile(path)) return;
  songFileSize_ = GetFileSize(path);
  char buffer[kMemoBuffer];
  for (int i = 0; i < 6; ++i) {
    // Cleared on each pass so that a memo the library does not write cannot show the text of the
    // one before.
    std::memset(buffer, 0, sizeof buffer);
    // Memo indexes count from 1: index 1 is the title, 2 the composer and 6 the third memo,
    // matching kMemoPrefix shifted by one.
    e_->fgetmemo3(buffer, nullptr, i + 1);
    const std::string text = BufferText(buffer, kMemoBuffer - 1);
    memo_[static_cast<size_t>(i)] = std::string(kMemoPrefix[i]) + text;
    if (i == 1) composer_ = TrimmedText(text);
  }
  for (int i = 0; i < 3; ++i) {
    std::memset(buffer, 0, sizeof buffer);
    // Index 0 asks for the PCM or PPC name, -1 for PPS and -2 for PPZ, as in the Defined...Name
    // methods.
    e_->fgetmemo3(buffer, nullptr, -i);
    sampleNames_[static_cast<size_t>(i)] = BufferText(buffer, kMemoBuffer - 1);
  }
}

// A volume of 1024 leaves the samples as rendered. Other values scale them: 20000 becomes 10000 at
// 512, and at 2048 it would be 40000 and is held at 32767. The product is formed in 32 bits, so
// volume must stay below about 65536.
void TPMD::RenderFrames(int16_t* buffer, int32_t frames, int32_t volume) {
  e_->getpcmdata(buffer, frames);
  if (volume != 1024) {
    // A frame is a left and a right sample, hence twice as many values as frames.
    for (int32_t i = 0; i < frames * 2; ++i) {
      const int32_t v = buffer[i] * volume / 1024;
      buffer[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
  }
}

// Reports a song as stopped when the driver's playing flag is 0 or when none of the 16 channels
// has a part in use. The second test catches a song whose parts have all ended while the flag is
// still set. The search ends at the first part in use.
void TPMD::PollLibrary(TPlayStatus& status) {
  RefreshWork();
  status.LoopCount = e_->getloopcount();
  bool inUse = false;
  for (int c = 0; c < 16 && !inUse; ++c) {
    const uint8_t* r = PartRecord(c);
    inUse = r != nullptr && ReadField32(r + pw::kPartData) != 0 &&
            ReadField32(r + pw::kPartLength) >= 0;
  }
  status.Stopped = WorkValue(pw::kWorkPlaying) == 0 || !inUse;
}

void TPMD::FadeLibrary() { e_->fadeout2(5000); }

void TPMD::StopSong() { e_->music_stop(); }

void TPMD::SeekSong(int32_t position) { e_->setpos(position); }

// Gives -1 for a channel outside 0 to 15, which MuteChannel and PartRecord take as nothing to do.
int TPMD::ChannelPart(int channel) {
  return channel >= 0 && channel < 16 ? kChannelParts[channel] : -1;
}

void TPMD::MuteChannel(int channel, bool muted) {
  const int part = ChannelPart(channel);
  if (part < 0) return;
  if (muted) {
    e_->maskon(part);
  } else {
    e_->maskoff(part);
  }
}

void TPMD::ApplyTempo(int32_t offset) {
  if (work_ == nullptr) return;
  // PMD's tempo value is proportional to the speed: it is scaled by the factor
  // every driver gives the offset (abi/TempoOffset.h), never down to 0 (a halt).
  const int32_t song = WorkValue(pw::kWorkSongTempo);
  // Scales the song's own tempo, not the one last written, so repeated calls do not add up. With a
  // song tempo of 200 a factor of 1.5 gives 300, which is held at 255.
  const auto scaled = static_cast<int32_t>(std::lround(song * tempo::SpeedFactor(offset)));
  // Offset 0 restores the song's value exactly, even a 0; with another offset the result is kept
  // at 1 or more.
  const int32_t tempo = offset == 0 ? std::clamp(song, 0, 255) : std::clamp(scaled, 1, 255);
  std::memcpy(work_ + pw::kWorkTempo, &tempo, 4);
}

// Reads a 32-bit field of the work area, or 0 when there is none, which makes PollLibrary report a
// stopped song.
int32_t TPMD::WorkValue(int offset) const {
  return work_ == nullptr ? 0 : ReadField32(work_ + offset);
}

// The work area begins with a table of 32-bit offsets, one for each part, so part 16 is read at
// byte 64. The offset counts from base_, and 0 means that the part has no record. Callers must be
// ready for null.
const uint8_t* TPMD::PartRecord(int channel) const {
  if (work_ == nullptr || base_ == nullptr) return nullptr;
  const int part = ChannelPart(channel);
  if (part < 0 || part >= pw::kWorkParts) return nullptr;
  const uint32_t offset = static_cast<uint32_t>(ReadField32(work_ + 4 * part));
  return offset == 0 ? nullptr : base_ + offset;
}

// Walks the 16 channels, writing texts and pitch to visual and sending key changes to the sink.
// cache_ remembers what was last sent, so a held note gives one key-on however often this is
// called.
void TPMD::TrackInfo(TVisual& visual) {
  IVisualSink& sink = Context().VisualSink();
  for (int c = 0; c < 16; ++c) {
    const uint8_t* r = PartRecord(c);
    if (r == nullptr) continue;
    const int32_t volume = ReadField32(r + pw::kPartVolume);
    // Brings the parts' different volume ranges closer together for display: an SSG volume of 15
    // becomes 120, the PCM channel is multiplied by 4, and the others pass unchanged.
    const int32_t velocity = (c >= 3 && c <= 5) ? volume * 8 : c == 6 ? volume * 4 : volume;
    const int32_t panBits = ReadField32(r + pw::kPartPan) & 0xC0;
    // The two bits follow the YM2608 pan register, bit 7 for left and bit 6 for right, giving 1
    // for left, 2 for right and 3 for both. SSG and rhythm channels are shown as both, whatever
    // the record holds.
    const int32_t pan = (c >= 3 && c <= 5) || c == 7 ? 3
                        : panBits == 0x40            ? 2
                        : panBits == 0x80            ? 1
                        : panBits == 0xC0            ? 3
                                                     : 0;
    const uint8_t note = r[pw::kPartNote];
    const uint32_t data = static_cast<uint32_t>(ReadField32(r + pw::kPartData));
    const int32_t voice = ReadField32(r + pw::kPartVoice);
    TVisualChannel& channel = visual.Channels[static_cast<size_t>(c)];
    if (c < 8) {
      const int x = std::max(0, (note == 255 ? 0 : note) - 3);
      char text[160];
      std::snprintf(text, sizeof text, "K%3d D:%4d   Pitch:%4d Data:", (x / 16) * 12 + x % 16,
                    ReadField32(r + pw::kPartDetune), ReadField32(r + pw::kPartPitch));
      std::string line1 = text;
      if (data == 0) {
        line1 += "0000:000000";
      } else {
        // data is an offset from the arena base, like the part records, and 0 was ruled out above.
        // The five bytes shown are those at the part's current data position.
        const uint8_t* p = base_ + data;
        std::snprintf(text, sizeof text, "%02X%02X:%02X%02X%02X", p[0], p[1], p[2], p[3], p[4]);
        line1 += text;
      }
      channel.Line1 = line1;
      const int32_t length = std::max(0, ReadField32(r + pw::kPartLength));
      std::snprintf(text, sizeof text, "@%3d v%3d-%3d L:%3d P:%08X", voice, velocity,
                    ReadField32(r + pw::kPartVolume2), length, data);
      channel.Line2 = text;
    } else {
      channel.Line1.clear();
      channel.Line2.clear();
    }
    ChannelCache& entry = cache_[static_cast<size_t>(c)];
    // 255 marks a part with no note sounding. Clearing the cache entry makes the next note count
    // as new, even if it is the same key.
    if (note == 255) {
      entry = ChannelCache{};
      sink.KeyOff(c);
      continue;
    }
    // The note byte holds the octave in its high four bits and the semitone in its low four: 0x45
    // gives 4 * 12 + 5 = 53. The key code lies 3 lower, here 50, and does not go below 0.
    const int n = (note >> 4) * 12 + (note & 15);
    const int32_t keyCode = n > 2 ? n - 3 : 0;
    // One semitone is 64 units, so key code 50 adds 3200 to detune and pitch. This stands before
    // the check for a held note so that pitch movement within a note is still shown.
    visual.Pitch[static_cast<size_t>(c)] =
        ReadField32(r + pw::kPartDetune) + ReadField32(r + pw::kPartPitch) + keyCode * 64;
    // The same key with the same voice is a note still held. Panpot, Voice and KeyCode below are
    // therefore written together with a key-on and not on each pass.
    if (entry.sounding && entry.keyCode == keyCode && entry.voice == voice) continue;
    entry = ChannelCache{true, keyCode, voice};
    sink.KeyOn(c, velocity);
    channel.Panpot = pan;
    channel.Voice = voice;
    channel.KeyCode = keyCode;
  }
}

void TPMD::SongInfo(TVisual& visual) {
  visual.PlayTime = static_cast<uint32_t>(e_->getpos());
  visual.Position = static_cast<uint32_t>(e_->getpos());
  visual.Length = static_cast<uint32_t>(length_);
  visual.Position2 = static_cast<uint32_t>(e_->getpos2());
  // Reads the field that ApplyTempo writes, so the display shows the tempo after the offset. The
  // value fits a byte because ApplyTempo keeps it at 255 or less.
  visual.Tempo = static_cast<uint8_t>(WorkValue(pw::kWorkTempo) & 0xFF);
  visual.LoopCount = e_->getloopcount();
}

int32_t TPMD::Position() { return e_->getpos(); }

int32_t TPMD::Length() { return length_; }

// Can be called without a loaded library: the versions then read 0.00, as the entry pointers are
// not touched unless Ready(). Versions come in hundredths, so 30 is printed as 0.30.
std::string TPMD::Credits() {
  std::string text = "PMD for Windows 「PMDWin」\r\n";
  char line[96];
  std::snprintf(line, sizeof line, "Ver%1.2f InterfaceVer%1.2f\r\n",
                (Ready() ? e_->getversion() : 0) / 100.0,
                (Ready() ? e_->getinterfaceversion() : 0) / 100.0);
  text += line;
  text += "PMDWin: Hibiki's own PMD-compatible driver library\r\n";
  text += "FM sound generator: Hibiki's own YM2608 (OPNA) emulation\r\n";
  text += "PMD: Professional Music Driver by M.Kajihara (KAJA)\r\n";
  text += "PPZ8: PCM driver by UKKY; PPZ8, P86 and PPS playback are Hibiki's own\r\n";
  text += rhythmLoaded_ ? "YM2608 RhythmSample loaded.\r\n" : "YM2608 RhythmSample not found.\r\n";
  return text;
}

std::string TPMD::FileMemo(const std::string& path, int index) {
  // Taken before Ready() is asked and held through the library call, so the answer still holds
  // when the pointer is used.
  RWLock::ReadGuard guard(AdapterLock());
  if (!Ready() || !IsFile(path)) return {};
  char buffer[kMemoBuffer] = {};
  e_->fgetmemo3(buffer, path.c_str(), index);
  return BufferText(buffer, kMemoBuffer - 1);
}

// Joins memos 1 to 3 of a file with "|", reading them from the file's bytes so that the playing
// song is not involved. comment chooses between getmemo2 and getmemo3. A file with nothing but a
// title gives the title followed by "||".
std::string TPMD::JoinedMemo(const std::string& path, bool comment) {
  if (!IsFile(path)) return {};
  // The file is read before the lock is taken, so slow disk access does not hold up others waiting
  // for the adapter.
  const std::vector<uint8_t> bytes = ReadRegularFile(path);
  std::string joined;
  {
    RWLock::ReadGuard guard(AdapterLock());
    if (!Ready()) return {};
    for (int i = 1; i <= 3; ++i) {
      char buffer[kMemoBuffer] = {};
      const auto size = static_cast<int32_t>(bytes.size());
      if (comment) {
        e_->getmemo2(buffer, bytes.data(), size, i);
      } else {
        e_->getmemo3(buffer, bytes.data(), size, i);
      }
      if (i > 1) joined += "|";
      joined += BufferText(buffer, kMemoBuffer - 1);
    }
  }
  const std::string trimmed = TrimmedText(joined);
  // No memo at all: the file information titles the song by its own name.
  if (trimmed.empty() || trimmed == "||") return {};
  return joined;
}

std::string TPMD::FileTitle(const std::string& path) { return JoinedMemo(path, false); }
std::string TPMD::FileComment(const std::string& path) { return JoinedMemo(path, true); }
std::string TPMD::DefinedPcmName(const std::string& path) { return FileMemo(path, 0); }
std::string TPMD::DefinedPpsName(const std::string& path) { return FileMemo(path, -1); }
std::string TPMD::DefinedPpzName(const std::string& path) { return FileMemo(path, -2); }

// Each name is looked up in the file on its own, and kinds the song does not name are left out.
// The result is empty when the library is not ready.
std::vector<TSongSampleFile> TPMD::SongSampleFiles(const std::string& path) {
  std::vector<TSongSampleFile> files;
  for (TSongSampleFile f :
       {TSongSampleFile{"PPC", DefinedPcmName(path)}, TSongSampleFile{"PPS", DefinedPpsName(path)},
        TSongSampleFile{"PPZ", DefinedPpzName(path)}}) {
    if (!f.Name.empty()) files.push_back(std::move(f));
  }
  return files;
}

// Either pointer may be null when that text is not wanted. True means that the library was ready,
// not that a text was found: both can come back empty.
bool TPMD::ReadTitle(const std::string& path, std::string* title, std::string* comment) {
  {
    // The guard ends with this block because FileTitle and FileComment take the same lock
    // themselves.
    RWLock::ReadGuard guard(AdapterLock());
    if (!Ready()) return false;
  }
  if (title != nullptr) *title = FileTitle(path);
  if (comment != nullptr) *comment = FileComment(path);
  return true;
}

// Names the channels in the order of kChannelParts, numbering from 1 within each kind. FM is split
// in two: tracks 0 to 2 are FM 1 to 3, and tracks 8 to 10 go on as FM 4 to 6. A track outside 0 to
// 15 gets "nil".
TChannelName TPMD::ChannelName(int track) {
  if (track >= 0 && track <= 2) return {"FM", track + 1};
  if (track >= 3 && track <= 5) return {"SSG", track - 3 + 1};
  if (track == 6) return {"PCM", 1};
  if (track == 7) return {"RHY", 1};
  if (track >= 8 && track <= 10) return {"FM", track - 5 + 1};
  if (track >= 11 && track <= 15) return {"PPZ", track - 11 + 1};
  return {"nil", track + 1};
}

void TPMD::Report(TDriverReport& r, DriverMode /*mode*/, TDriverAdapter* adapter,
                  const TgFileInfo* info) {
  // Null when there is no adapter or when it is another driver's; the report then says "no use."
  // for the samples and leaves the six memo lines blank.
  const auto* pmd = dynamic_cast<const TPMD*>(adapter);
  r.Line();
  r.Line("DriverMode:PMD [PMDWin.so]");
  r.Line();
  ReportFileLines(r, info);
  r.Line();
  for (size_t i = 0; i < 3; ++i) {
    const std::string name = pmd != nullptr ? pmd->sampleNames_[i] : std::string();
    r.Line(std::string(kSampleLabels[i]) + "_Filename=" + (name.empty() ? "no use." : name));
  }
  r.Line();
  // The memo lines already carry their labels from ReadSongFiles.
  for (size_t i = 0; i < 6; ++i) r.Line(pmd != nullptr ? pmd->memo_[i] : std::string());
}

}  // namespace hibiki
