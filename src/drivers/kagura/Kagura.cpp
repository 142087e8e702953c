// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/kagura/Kagura.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "drivers/PluginFolder.h"
#include "drivers/gFileInfo.h"
#include "drivers/mdx/MdxCommon.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "util/Cp932Text.h"
#include "util/FileUtil.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

// Plays MDX songs through the Kagura.so library, whose functions are bound by name into the table
// e_ and called from there. CheckVersion binds the version query by itself, BindEntries fills the
// rest, and StartLibrary then initialises the library; the playback methods call through e_
// without null tests, so they rely on both checks having passed. LoadSong opens the song and then
// its PDX bank, leaving the outcome in pdx_, which Report and PlayingBanks read later. While a
// song plays, RenderFrames fetches samples, PollLibrary picks up loop count, end flag and
// messages, and TrackInfo and SongInfo fill the display record.
constexpr size_t kTextBuffer = 1024;

// Reads at most kTextBuffer bytes, so a buffer without a terminator still gives a bounded string.
std::string TextOf(const char* buffer) { return std::string(buffer, strnlen(buffer, kTextBuffer)); }

// Only the lowest eight bits of a library result count as its truth value: 0x101 is true, 0x100 is
// false.
bool LowByte(int32_t value) { return (value & 0xFF) != 0; }

}  // namespace

// Close is called here, while the object is still a TKagura; from a base class destructor, virtual
// calls would no longer reach the overrides of this class.
TKagura::~TKagura() { Close(); }

bool TKagura::CheckVersion() {
  e_.GetVersion = Library().Bind<decltype(e_.GetVersion)>("Kagura_GetVersion");
  if (e_.GetVersion == nullptr) return false;
  const int32_t version = e_.GetVersion();
  if (version == kRequiredVersion) return true;
  char number[32];
  // The version is an integer in hundredths: 105 is shown as "1.05".
  std::snprintf(number, sizeof number, "%.2f", version / 100.0);
  ShowMessage(TrArgs("Kagura.so Ver%1が検出されました。\r\nVer0.11以外は未対応です。", {number}),
              "Kagura.so");
  return false;
}

// Every entry point the adapter calls is there (a library lacking one is refused
// instead of being called through a null address).
bool TKagura::BindEntries() {
  auto& L = Library();
  // Each signature comes from the field's own declaration through decltype, so the type is stated
  // in one place only.
  e_.Init = L.Bind<decltype(e_.Init)>("Kagura_Init");
  e_.OPMEmuStopDisable = L.Bind<decltype(e_.OPMEmuStopDisable)>("Kagura_OPMEmuStopDisable");
  e_.FreeMemory = L.Bind<decltype(e_.FreeMemory)>("Kagura_FreeMemory");
  e_.GetPCM = L.Bind<decltype(e_.GetPCM)>("Kagura_GetPCM");
  e_.MDXLoad = L.Bind<decltype(e_.MDXLoad)>("Kagura_MDXLoad");
  e_.PDXLoad = L.Bind<decltype(e_.PDXLoad)>("Kagura_PDXLoad");
  e_.MDXReset = L.Bind<decltype(e_.MDXReset)>("Kagura_MDXReset");
  e_.MDXStop = L.Bind<decltype(e_.MDXStop)>("Kagura_MDXStop");
  e_.StartFadeout = L.Bind<decltype(e_.StartFadeout)>("Kagura_StartFadeout");
  e_.MMLSeek = L.Bind<decltype(e_.MMLSeek)>("Kagura_MMLSeek");
  e_.SetPlus17Mode = L.Bind<decltype(e_.SetPlus17Mode)>("Kagura_SetPlus17Mode");
  e_.SetMarcuryVolume = L.Bind<decltype(e_.SetMarcuryVolume)>("Kagura_SetMarcuryVolume");
  e_.SetADPCMSRCMode = L.Bind<decltype(e_.SetADPCMSRCMode)>("Kagura_SetADPCMSRCMode");
  e_.SetTransTempo = L.Bind<decltype(e_.SetTransTempo)>("Kagura_SetTransTempo");
  e_.SetMute = L.Bind<decltype(e_.SetMute)>("Kagura_SetMute");
  e_.GetInfomationMessage =
      L.Bind<decltype(e_.GetInfomationMessage)>("Kagura_GetInfomationMessage");
  e_.ClearInfomationMessage =
      L.Bind<decltype(e_.ClearInfomationMessage)>("Kagura_ClearInfomationMessage");
  e_.GetParamStr = L.Bind<decltype(e_.GetParamStr)>("Kagura_GetParamStr");
  e_.GetRealVolume = L.Bind<decltype(e_.GetRealVolume)>("Kagura_GetRealVolume");
  e_.GetEndFlag = L.Bind<decltype(e_.GetEndFlag)>("Kagura_GetEndFlag");
  e_.GetTotalClock = L.Bind<decltype(e_.GetTotalClock)>("Kagura_GetTotalClock");
  e_.GetPlayTimems = L.Bind<decltype(e_.GetPlayTimems)>("Kagura_GetPlayTimems");
  e_.GetMesureClock = L.Bind<decltype(e_.GetMesureClock)>("Kagura_GetMesureClock");
  // Kagura_GetLengthMs is not part of the test below either: a library without it is accepted, and
  // LengthMs then answers kUnknownLength.
  e_.GetLengthMs = L.Bind<decltype(e_.GetLengthMs)>("Kagura_GetLengthMs");
  e_.GetTempo = L.Bind<decltype(e_.GetTempo)>("Kagura_GetTempo");
  e_.GetLoopCount = L.Bind<decltype(e_.GetLoopCount)>("Kagura_GetLoopCount");
  e_.GetVoice = L.Bind<decltype(e_.GetVoice)>("Kagura_GetVoice");
  e_.GetPanpot = L.Bind<decltype(e_.GetPanpot)>("Kagura_GetPanpot");
  e_.GetKeycode = L.Bind<decltype(e_.GetKeycode)>("Kagura_GetKeycode");
  e_.GetNoteon = L.Bind<decltype(e_.GetNoteon)>("Kagura_GetNoteon");
  e_.GetLastPitch = L.Bind<decltype(e_.GetLastPitch)>("Kagura_GetLastPitch");
  e_.SetTimerBEnabled = L.Bind<decltype(e_.SetTimerBEnabled)>("Kagura_SetTimerBEnabled");
  // Kagura_OPMEmuStopDisable, Kagura_SetTimerBEnabled and Kagura_FreeMemory are
  // never needed; everything else is called and must exist.
  return e_.Init && e_.GetPCM && e_.MDXLoad && e_.PDXLoad && e_.MDXReset && e_.MDXStop &&
         e_.StartFadeout && e_.MMLSeek && e_.SetPlus17Mode && e_.SetMarcuryVolume &&
         e_.SetADPCMSRCMode && e_.SetTransTempo && e_.SetMute && e_.GetInfomationMessage &&
         e_.ClearInfomationMessage && e_.GetParamStr && e_.GetRealVolume && e_.GetEndFlag &&
         e_.GetTotalClock && e_.GetPlayTimems && e_.GetMesureClock && e_.GetTempo &&
         e_.GetLoopCount && e_.GetVoice && e_.GetPanpot && e_.GetKeycode && e_.GetNoteon &&
         e_.GetLastPitch;
}

bool TKagura::StartLibrary(int32_t rate) {
  safeTimeMs_ = Context().Settings().Main.SystemConfig.DSoundSafeTime;
  return LowByte(e_.Init(rate, safeTimeMs_));
}

void TKagura::CloseLibrary() {
  // Kagura_FreeMemory is optional in BindEntries, hence the null test.
  if (e_.FreeMemory != nullptr) e_.FreeMemory();
  // Emptying the table drops the addresses into the library; Credits tests GetVersion for null and
  // so still works afterwards.
  e_ = Entry{};
}

void TKagura::PushSettings() {
  e_.SetPlus17Mode(1);
  const TKaguraINI& settings = Context().Settings().Kagura;
  e_.SetMarcuryVolume(settings.MarcuryVolume);
  e_.SetADPCMSRCMode(settings.ADPCMSRCMode);
}

// Called after each load and on each poll, so texts the library produces during playback are shown
// too. An empty text returns early and leaves the information line as it is.
void TKagura::TakeInformationMessage() {
  char buffer[kTextBuffer] = {};
  e_.GetInfomationMessage(buffer);
  buffer[kTextBuffer - 1] = '\0';
  const std::string text = TextOf(buffer);
  if (text.empty()) return;
  // The library's messages are UTF-8 (they carry file names as the file system
  // spells them); they reach the information line unchanged.
  ShowInformation(text);
  // Cleared only after the text has been shown, so that the next poll does not bring up the same
  // message again.
  e_.ClearInfomationMessage();
}

bool TKagura::LoadSong() {
  const TgFileInfo* info = Context().FileInfo();
  const std::string path = info != nullptr ? info->RealPath() : std::string();
  mdxFileSize_ = GetFileSize(path);
  const bool result = LowByte(e_.MDXLoad(path.c_str()));
  // The result of the bank search is dropped on purpose of the return value: a song whose PDX is
  // absent or fails to load still counts as loaded.
  if (result) FindPdxFile(path);
  e_.MDXReset();
  // Runs after a failed load as well, so the library's message about the failure reaches the user.
  TakeInformationMessage();
  return result;
}

bool TKagura::FindPdxFile(const std::string& mdxPath) {
  // Reset first, so that a song without a bank does not keep the previous song's bank data.
  pdx_ = TPdxState{};
  const std::string found = FindMdxPdxFile(Context(), mdxPath);
  if (found.empty()) return false;
  // Name and size are stored before loading; if PDXLoad fails they stay, with loaded false.
  pdx_.fileName = found;
  pdx_.fileSize = GetFileSize(found);
  pdx_.loaded = LowByte(e_.PDXLoad(found.c_str()));
  return pdx_.loaded;
}

void TKagura::RenderFrames(int16_t* buffer, int32_t frames, int32_t volume) {
  // A volume of 1024 is a gain of 1.0, and 512 gives 0.5; the floating divisor avoids integer
  // division, which would turn 512 into 0.
  e_.GetPCM(buffer, frames, volume / 1024.0);
}

void TKagura::PollLibrary(TPlayStatus& status) {
  status.LoopCount = e_.GetLoopCount();
  // Only the value 1 means the end; any other flag value leaves the song running.
  status.Stopped = e_.GetEndFlag() == 1;
  TakeInformationMessage();
}

void TKagura::FadeLibrary() { e_.StartFadeout(); }

void TKagura::StopSong() { e_.MDXStop(); }

void TKagura::SeekSong(int32_t position) { e_.MMLSeek(position); }

void TKagura::MuteChannel(int channel, bool muted) { e_.SetMute(channel, muted ? 1 : 0); }

void TKagura::ApplyTempo(int32_t offset) { e_.SetTransTempo(offset); }

// Refreshes the 16 channels, but signals a key-on only when a channel starts sounding or its key
// code or voice differs from cache_.
void TKagura::TrackInfo(TVisual& visual) {
  IVisualSink& sink = Context().VisualSink();
  for (int c = 0; c < 16; ++c) {
    TVisualChannel& channel = visual.Channels[c];
    // Parameter texts are requested for channels 0 to 7 only; the lines of the others are blanked.
    if (c < 8) {
      char buffer[kTextBuffer] = {};
      e_.GetParamStr(c, 0, buffer);
      buffer[kTextBuffer - 1] = '\0';
      channel.Line1 = TextOf(buffer);
      std::memset(buffer, 0, sizeof buffer);
      e_.GetParamStr(c, 1, buffer);
      buffer[kTextBuffer - 1] = '\0';
      channel.Line2 = TextOf(buffer);
    } else {
      channel.Line1.clear();
      channel.Line2.clear();
    }
    ChannelCache& entry = cache_[c];
    if (!LowByte(e_.GetNoteon(c))) {
      // Forgetting the sounding state makes the next note a new key-on, even with the same key
      // code and voice.
      entry.sounding = false;
      sink.KeyOff(c);
      continue;
    }
    const int32_t keyCode = e_.GetKeycode(c) & 255;
    const int32_t voice = e_.GetVoice(c);
    // Updated before the unchanged-note test, so the pitch keeps following a held note.
    visual.Pitch[c] = e_.GetLastPitch(c);
    // A held note ends here, so a change of pan or volume alone is not passed on until the key
    // code or voice changes or the note restarts.
    if (entry.sounding && entry.keyCode == keyCode && entry.voice == voice) continue;
    entry = ChannelCache{true, keyCode, voice};
    sink.KeyOn(c, e_.GetRealVolume(c) & 0xFF);
    channel.Panpot = e_.GetPanpot(c) & 255;
    channel.Voice = voice;
    channel.KeyCode = keyCode;
  }
}

void TKagura::SongInfo(TVisual& visual) {
  // Rounded to the nearest whole millisecond: 1234.6 becomes 1235.
  visual.PlayTime = static_cast<uint32_t>(std::llround(e_.GetPlayTimems()));
  visual.Position = static_cast<uint32_t>(e_.GetTotalClock());
  visual.Length = static_cast<uint32_t>(e_.GetMesureClock());
  visual.Position2 = static_cast<uint32_t>(e_.GetTotalClock());
  // The field holds one byte, so a tempo of 300 would appear as 44.
  visual.Tempo = static_cast<uint8_t>(e_.GetTempo() & 0xFF);
  visual.LoopCount = e_.GetLoopCount();
}

int32_t TKagura::Position() { return e_.GetTotalClock(); }

int32_t TKagura::Length() { return e_.GetMesureClock(); }

int32_t TKagura::LengthMs() {
  return e_.GetLengthMs != nullptr ? e_.GetLengthMs() : kUnknownLength;
}

std::string TKagura::Credits() {
  std::string text;
  text +=
      "MDX driver: Hibiki's own MXDRV 2.06+17 compatible player (MXDRV by milk., K.MAEKAWA, "
      "Missy.M, Yatsube)\r\n";
  text +=
      "Sound generator: Hibiki's own YM2151 (OPM) and MSM6258 ADPCM emulation, in place of "
      "X68Sound.so\r\n";
  char number[32];
  // Without a bound library the version reads 0.00.
  std::snprintf(number, sizeof number, "%.2f", (e_.GetVersion ? e_.GetVersion() : 0) / 100.0);
  text += std::string("Kagura.so MXDRV Emulator Ver") + number + "\r\n\r\n";
  text += "LZX decoder: Hibiki's own, for LZX-packed songs and PDX banks\r\n";
  text += "PCM8 (Hiroshi Eto) and PCM8++ multi-channel ADPCM: Hibiki's own compatible mixer\r\n";
  return text;
}

void TKagura::Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info) {
  // The cast gives null for a null adapter or one of another driver; the report is then made
  // without bank data.
  const auto* kagura = dynamic_cast<const TKagura*>(adapter);
  MdxReport(report, mode, "DriverMode:Kagura [Kagura.so]",
            kagura != nullptr ? &kagura->pdx_ : nullptr, info);
}

std::vector<TSongBank> TKagura::PlayingBanks() {
  // The read lock is held until the returned list has been built from pdx_, which FindPdxFile
  // rewrites when a song loads.
  RWLock::ReadGuard guard(AdapterLock());
  return MdxPlayingBanks(Context().FileInfo(), pdx_);
}

}  // namespace hibiki
