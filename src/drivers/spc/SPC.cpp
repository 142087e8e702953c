// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/spc/SPC.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "abi/TempoOffset.h"
#include "drivers/LibraryText.h"
#include "drivers/PluginFolder.h"
#include "drivers/gFileInfo.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "util/FileUtil.h"
#include "util/PcmVolume.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

namespace abi = snesapu;

// Every name the library must export; loading fails when one is missing.
constexpr const char* kEntryNames[] = {
    "SNESAPUInfo",  "GetAPUData",   "ResetAPU",    "FixAPU",      "LoadSPCFile", "SetAPUOpt",
    "SetAPUSmpClk", "SetAPULength", "SetAPURAM",   "EmuAPU",      "SeekAPU",     "GetSPCRegs",
    "InPort",       "InPortW",      "EmuSPC",      "GetProcInfo", "SetDSPReg",   "SetDSPPitch",
    "SetDSPAmp",    "SetDSPStereo", "SetDSPEFBCT", "EmuDSP",      "PlayWave",    "UnpackWave",
    "PackWave",     "VMax2dB"};

// Reads at most the dump's size from a file; the real size is returned apart.
std::vector<uint8_t> ReadDumpBytes(const std::string& path, int64_t& fileSize) {
  std::error_code ec;
  // Stays 0 when the size cannot be read. If only the open fails, the caller gets no bytes but the
  // real size.
  fileSize = 0;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {};
  fileSize = static_cast<int64_t>(size);
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // A file longer than a dump is cut to its first kSpcFileSize bytes, while fileSize keeps the
  // true length.
  std::vector<uint8_t> data(static_cast<size_t>(std::min<uintmax_t>(size, kSpcFileSize)));
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // After a short read the vector shrinks to the bytes really read, so the size check in
  // ReadSpcHeader does not accept zero filling as dump data.
  data.resize(static_cast<size_t>(in.gcount()));
  return data;
}

// Saturates instead of wrapping: 0x100000000 becomes 0xFFFFFFFF, not 0, so an oversized length
// stays long.
uint32_t Clamp32(uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

int32_t ReadI32(const uint8_t* p) {
  int32_t v;
  // Copying the bytes avoids an unaligned or wrongly typed access, since p points into a byte
  // record of the library.
  std::memcpy(&v, p, sizeof v);
  return v;
}
uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One "... build options:" line of the credits.
std::string OptionLine(const char* heading, uint32_t bits, const char* const* names, int count) {
  // The index in names is the bit number, and a null name leaves its bit unlisted. Each name
  // brings its own trailing comma: bits 6 with the SPC700 table gives "Half-carry enabled,Counter
  // Break" after the heading.
  std::string line = heading;
  for (int i = 0; i < count; ++i)
    if (names[i] != nullptr && (bits >> i) & 1) line += names[i];
  line.pop_back();  // the last comma (or the colon when no option is set)
  return line + "\r\n";
}

}  // namespace

// Closing here, while the TSPC part still exists, lets virtual calls made during Close reach this
// class's overrides; from the base destructor they no longer would.
TSPC::~TSPC() { Close(); }

bool TSPC::CheckVersion() {
  e_.Info = Library().Bind<decltype(&SNESAPUInfo)>("SNESAPUInfo");
  if (e_.Info == nullptr) return false;
  e_.Info(&version_, &minVersion_, &options_);
  // The required version must lie between the oldest version the library still supports and its
  // own. A library at 0x20100 with a minimum of 0x20000 passes; with a minimum of 0x20100 it is
  // refused.
  return version_ >= kRequiredVersion && minVersion_ <= kRequiredVersion;
}

bool TSPC::BindEntries() {
  LibraryLoader& library = Library();
  for (const char* name : kEntryNames)
    if (!library.Has(name)) return false;
  // Only the entries the adapter calls are bound; the other names serve just as a check that the
  // library is complete. SNESAPUInfo was already bound by CheckVersion.
  e_.GetData = library.Bind<decltype(&GetAPUData)>("GetAPUData");
  e_.Reset = library.Bind<decltype(&ResetAPU)>("ResetAPU");
  e_.LoadFile = library.Bind<decltype(&LoadSPCFile)>("LoadSPCFile");
  e_.SetOpt = library.Bind<decltype(&SetAPUOpt)>("SetAPUOpt");
  e_.SetSmpClk = library.Bind<decltype(&SetAPUSmpClk)>("SetAPUSmpClk");
  e_.SetLength = library.Bind<decltype(&SetAPULength)>("SetAPULength");
  e_.Emu = library.Bind<decltype(&EmuAPU)>("EmuAPU");
  e_.SeekTo = library.Bind<decltype(&SeekAPU)>("SeekAPU");
  e_.SetPitch = library.Bind<decltype(&SetDSPPitch)>("SetDSPPitch");
  return true;
}

bool TSPC::StartLibrary(int32_t /*rate*/) {
  e_.Reset(kResetAmp);
  uint8_t* ram = nullptr;
  uint8_t* extraRam = nullptr;
  uint8_t* outPorts = nullptr;
  uint32_t* vmMaxL = nullptr;
  uint32_t* vmMaxR = nullptr;
  // The counter, DSP registers and voice records are the library's own memory, read live by
  // PositionMs and TrackInfo and written by MuteChannel. The other pointers are taken only because
  // the call returns them all together.
  e_.GetData(&ram, &extraRam, &outPorts, &counter_, &dspRegs_, &voices_, &vmMaxL, &vmMaxR);
  PushSettings();
  return true;
}

void TSPC::CloseLibrary() {
  // These pointers belong to the library, so they must not outlive it. Once null, PositionMs gives
  // 0 and MuteChannel and TrackInfo return at once.
  counter_ = nullptr;
  dspRegs_ = nullptr;
  voices_ = nullptr;
  e_ = Entry{};
}

void TSPC::PushSettings() {
  const TSPCINI& s = Context().Settings().SPC;
  const uint32_t options = (s.DSPOpt_Analog ? abi::kDspOptAnalog : 0) |
                           (s.DSPOpt_OldADPCMDecompress ? abi::kDspOptOldBrr : 0) |
                           (s.DSPOpt_SurroundSound ? abi::kDspOptSurround : 0) |
                           (s.DSPOpt_ReverseStereo ? abi::kDspOptReverseStereo : 0) |
                           (s.DSPOpt_NoEcho ? abi::kDspOptNoEcho : 0);
  e_.SetOpt(1, 2, 16, static_cast<uint32_t>(Rate()), static_cast<uint32_t>(s.IntMode), options);
  // Any DSPPitch setting other than 1 or 2 gives 32000, the same number as kNativeRate.
  const uint32_t pitch = s.DSPPitch == 1 ? 32458 : (s.DSPPitch == 2 ? 32768 : 32000);
  e_.SetPitch(pitch);
}

bool TSPC::LoadSpc(std::span<const uint8_t> image, bool useTagLength, int32_t defaultFadeSeconds,
                   int32_t defaultPlaySeconds) {
  // The reset comes before the header check, so a refused image leaves the library reset and not
  // playing on with the former dump. image_ is untouched in that case.
  e_.Reset(kResetAmp);
  const int result = ReadSpcHeader(image, info_);
  headerValid_ = result == kSpcHeaderOk;
  if (!headerValid_) return false;
  // SeekSong passes image_ itself, and a vector must not be assigned from its own elements, hence
  // the pointer test. Taking kSpcFileSize bytes is in range because ReadSpcHeader returns
  // kSpcHeaderOk only for images at least that long.
  if (image.data() != image_.data()) image_.assign(image.begin(), image.begin() + kSpcFileSize);
  e_.LoadFile(image_.data());
  TID666& tag = info_.Tag;
  // Play length and fade are replaced together, so a tag without a play length loses its fade too.
  // The defaults are stored in info_, where LoopCountAt and Report then find them; negative
  // settings count as 0.
  if (!useTagLength || !info_.HasTag || tag.SongSeconds == 0) {
    tag.SongSeconds = static_cast<uint32_t>(std::max(0, defaultPlaySeconds));
    tag.FadeMs = static_cast<uint32_t>(std::max(0, defaultFadeSeconds)) * 1000u;
  }
  // Tags can hold lengths far beyond a day; the library's counter is 32-bit.
  e_.SetLength(Clamp32(uint64_t{tag.SongSeconds} * 64000), Clamp32(uint64_t{tag.FadeMs} * 64));
  // The sum is made in 64 bits before clamping. A song of 120 s with a 10000 ms fade totals 130000
  // ms here, while the library was given 7680000 and 640000 units.
  info_.TotalLength = Clamp32(uint64_t{tag.SongSeconds} * 1000 + tag.FadeMs);
  return true;
}

std::string TSPC::Composer() {
  // A dump with the plain 0.10 header counts as tagged, but only its titles are read, so its
  // artist is empty as well.
  return headerValid_ && info_.HasTag ? TrimmedText(info_.Tag.ArtistName) : std::string();
}

bool TSPC::LoadFromSettings(std::span<const uint8_t> image) {
  // Settings are fetched at each load, so a seek, which loads again, uses the lengths set at that
  // moment.
  const TSPCINI& s = Context().Settings().SPC;
  return LoadSpc(image, s.EnabledID666Length, s.DefaultFadeoutLenSec, s.DefaultSongLenSec);
}

bool TSPC::LoadSong() {
  // Cleared before anything can fail, so a refused song reports length 0. The emptied cache makes
  // TrackInfo announce the first notes of the new song as new.
  totalLength_ = 0;
  cache_ = {};
  const TgFileInfo* info = Context().FileInfo();
  // Without file information the path is empty, no bytes are read, and the load fails as an
  // unknown header.
  const std::string path = info != nullptr ? info->RealPath() : std::string();
  int64_t size = 0;
  const std::vector<uint8_t> data = ReadDumpBytes(path, size);
  if (!LoadFromSettings(data)) {
    // LoadSpc only tells success or failure, so the header is read once more into a scratch record
    // to get the result code. The message uses the real file size, since data is capped at the
    // dump size.
    TSPCInfo header;
    const std::string reason =
        SpcLoadErrorText(ReadSpcHeader(data, header), static_cast<size_t>(size));
    if (IUiHost* host = Context().UiHost(); host != nullptr && !reason.empty())
      host->ShowInformation(reason);
    return false;
  }
  totalLength_ = info_.TotalLength;
  fileSize_ = size;
  return true;
}

void TSPC::RenderFrames(int16_t* buffer, int32_t frames, int32_t volume) {
  e_.Emu(buffer, static_cast<uint32_t>(frames), abi::kEmuLengthSamples);
  // Each frame holds two samples, left and right, so the scaling covers frames * 2 values.
  ScaleByVolume(buffer, static_cast<size_t>(frames) * 2, volume);
}

// The counter runs at 64 units per millisecond, so a shift by 6 divides by 64: 6400 units are 100
// ms.
uint32_t TSPC::PositionMs() const { return counter_ != nullptr ? *counter_ >> 6 : 0; }

int32_t TSPC::LoopCountAt(uint32_t positionMs) const {
  // Becomes 1 once the play length is passed, that is, when the fade begins: with 120 s, position
  // 120000 gives 0 and 120001 gives 1. The 64-bit product keeps very long tag lengths from
  // wrapping.
  return uint64_t{info_.Tag.SongSeconds} * 1000 < positionMs ? 1 : 0;
}

void TSPC::PollLibrary(TPlayStatus& status) {
  const uint32_t position = PositionMs();
  status.LoopCount = LoopCountAt(position);
  // The song ends only after play length and fade together: a total of 130000 ms stops at 130001.
  status.Stopped = totalLength_ < position;
}

void TSPC::SeekSong(int32_t positionMs) {
  // No complete dump has been loaded yet, so there is nothing to restart.
  if (image_.size() < kSpcFileSize) return;
  // The kept dump is loaded afresh so that the seek counts from the start of the song, also when
  // going backwards. 5000 ms becomes 320000 library units; negative positions go to the start.
  if (LoadFromSettings(image_))
    e_.SeekTo(Clamp32(uint64_t{static_cast<uint32_t>(std::max(0, positionMs))} * 64), 1);
}

void TSPC::MuteChannel(int channel, bool muted) {
  if (channel < 0 || channel >= abi::kVoices || voices_ == nullptr) return;
  // The flags byte lives in the library's voice record and holds other bits as well, so only the
  // mute bit is changed.
  uint8_t& flags = voices_[static_cast<size_t>(channel) * abi::kVoiceRecordSize + abi::kVoiceFlags];
  flags = muted ? static_cast<uint8_t>(flags | abi::kVoiceMuteBit)
                : static_cast<uint8_t>(flags & ~abi::kVoiceMuteBit);
}

void TSPC::ApplyTempo(int32_t offset) {
  // The sample clock is the song's speed in 1/64000: the same factor as every
  // other driver (a quarter to four times), and the library keeps the pitch.
  const auto clock = static_cast<uint32_t>(std::lround(64000.0 * tempo::SpeedFactor(offset)));
  // A speed factor of 2 gives a clock of 128000, a quarter gives 16000.
  e_.SetSmpClk(clock);
}

void TSPC::TrackInfo(TVisual& visual) {
  if (dspRegs_ == nullptr || voices_ == nullptr) return;
  IVisualSink& sink = Context().VisualSink();
  const uint8_t kon = dspRegs_[abi::kDspKon];
  const uint8_t eon = dspRegs_[abi::kDspEon];
  const uint8_t koff = dspRegs_[abi::kDspKoff];
  const uint8_t endx = dspRegs_[abi::kDspEndx];
  for (int v = 0; v < abi::kVoices; ++v) {
    const uint8_t* regs = dspRegs_ + v * abi::kDspVoiceStride;
    const uint8_t* rec = voices_ + static_cast<size_t>(v) * abi::kVoiceRecordSize;
    // The pitch is stored low byte first: bytes 0x00 and 0x10 give 0x1000.
    const uint32_t pitch =
        static_cast<uint32_t>(regs[abi::kDspPitch] | regs[abi::kDspPitch + 1] << 8);
    const uint8_t source = regs[abi::kDspSrcn];
    const int32_t volL = ReadI32(rec + abi::kVoiceVolL);
    const int32_t volR = ReadI32(rec + abi::kVoiceVolR);
    const uint8_t bit = static_cast<uint8_t>(1 << v);
    TVisualChannel& channel = visual.Channels[static_cast<size_t>(v)];
    char text[128];
    std::snprintf(text, sizeof text, "Rate:%6x Block:%2x Pitch:%4x Wave:%2x  ",
                  ReadU32(rec + abi::kVoiceRate), rec[abi::kVoiceBlock], pitch, source);
    channel.Line1 = text;
    std::snprintf(text, sizeof text, "VolL:%3d R:%3d %s%s%s   ", volL, volR,
                  (kon & bit) ? "KeyOff " : "KeyON  ", (eon & bit) ? "EchoOff " : "EchoON  ",
                  (endx & bit) ? "BBROff " : "BBRON  ");
    channel.Line2 = text;

    ChannelCache& entry = cache_[static_cast<size_t>(v)];
    // Forgetting the voice makes its next note count as new even at the same key and source. The
    // text lines above are already updated; pitch, pan and voice are left alone.
    if (koff & bit) {
      entry = ChannelCache{};
      sink.KeyOff(v);
      continue;
    }
    // One key code spans 128 pitch steps, so a slight bend does not look like a new note. Pitch
    // 0x1000 gives key code 32, while the finer visual pitch is 2048.
    const int32_t keyCode = static_cast<int32_t>(pitch / 128);
    const int32_t voice = source;
    visual.Pitch[static_cast<size_t>(v)] = static_cast<int32_t>(pitch / 2);
    // A held note is announced once, not at every poll; only a change of key code or source, or a
    // key off in between, leads to another KeyOn.
    if (entry.sounding && entry.keyCode == keyCode && entry.voice == voice) continue;
    entry = ChannelCache{true, keyCode, voice};
    // Voice volumes are signed, and a negative one is as loud as its positive counterpart, so
    // level and pan compare magnitudes.
    const int32_t l = std::abs(volL), r = std::abs(volR);
    sink.KeyOn(v, 2 * std::max(l, r));
    // 1 means louder on the left, 2 louder on the right, 3 equal, which includes both sides
    // silent.
    channel.Panpot = l > r ? 1 : (l < r ? 2 : 3);
    channel.Voice = voice;
    channel.KeyCode = keyCode;
  }
}

void TSPC::SongInfo(TVisual& visual) {
  const uint32_t position = PositionMs();
  visual.PlayTime = position;
  visual.Position = position;
  visual.Position2 = position;
  visual.Length = totalLength_;
  visual.Tempo = 0;
  visual.LoopCount = LoopCountAt(position);
}

int32_t TSPC::Position() { return static_cast<int32_t>(PositionMs()); }

int32_t TSPC::Length() {
  // Capped so that a total above the signed range does not turn into a negative length.
  return static_cast<int32_t>(std::min<uint32_t>(totalLength_, 0x7FFFFFFF));
}

std::string TSPC::FileTitle(const std::string& fileName) {
  int64_t size = 0;
  const std::vector<uint8_t> data = ReadDumpBytes(fileName, size);
  TSPCInfo info;
  std::error_code ec;
  // A missing file yields no bytes and would pass for a file of another kind with an empty title.
  // Testing for it first gives it the "SPCError:InvalidHeader" title instead. The local info
  // leaves the playing song's header alone.
  const bool exists = std::filesystem::exists(fileName, ec);
  const int result = exists ? ReadSpcHeader(data, info) : kSpcHeaderInvalid;
  return SpcTitleText(result, info);
}

bool TSPC::ReadTitle(const std::string& path, std::string* title, std::string* comment) {
  // Either pointer may be null. The comment is emptied because the tag's comments are already the
  // fourth field of the title, and the result is true even for an error title.
  if (title != nullptr) *title = FileTitle(path);
  if (comment != nullptr) comment->clear();
  return true;
}

TChannelName TSPC::ChannelName(int track) {
  // Numbers start at 1 within each group: track 7 is PCM 8, track 8 is nil 1, and track 16 is nil
  // 17.
  if (track >= 0 && track <= 7) return {"PCM", track + 1};
  if (track >= 8 && track <= 15) return {"nil", track - 8 + 1};
  return {"nil", track + 1};
}

void TSPC::Report(TDriverReport& r, DriverMode /*mode*/, TDriverAdapter* adapter,
                  const TgFileInfo* fileInfo) {
  r.Line();
  r.Line("DriverMode:SPC [SNESAPU.so]");
  r.Line();
  ReportFileLines(r, fileInfo);
  r.Line();
  // The cast gives null both for no adapter and for one of another driver, so one test covers
  // them.
  const auto* spc = dynamic_cast<const TSPC*>(adapter);
  if (spc == nullptr || !spc->HeaderValid()) {
    r.Line("HeaderID  :InvalidHeader");
    return;
  }
  const TSPCInfo& info = spc->Info();
  r.Line("HeaderID  :" + info.HeaderId.substr(0, info.HeaderId.find('\0')));
  if (info.HasTag) {
    r.Line("SongTitle :" + info.Tag.SongTitle);
    r.Line("GameTitle :" + info.Tag.GameTitle);
    r.Line("DumperName:" + info.Tag.DumperName);
    r.Line("Comments  :" + info.Tag.Comments);
    r.Line("ArtistName:" + info.Tag.ArtistName);
  } else {
    r.Line("not exists ID666Tag");
  }
  r.Line();
  // Printed without a tag too: LoadSpc has then put the lengths from the settings here.
  r.Line("SongLength   :" + std::to_string(info.Tag.SongSeconds) + "sec.");
  r.Line("FadeoutLength:" + std::to_string(info.Tag.FadeMs) + "msec.");
}

std::string TSPC::Credits() {
  char head[96];
  // The version packs major, minor and an optional letter in its low three bytes: 0x20061 reads
  // "Ver2.00a".
  std::snprintf(head, sizeof head, "SNESAPU.so Ver%u.%02u", (version_ >> 16) & 0xFF,
                (version_ >> 8) & 0xFF);
  std::string text = head;
  if ((version_ & 0xFF) != 0) text += static_cast<char>(version_ & 0xFF);
  std::snprintf(head, sizeof head, " MinVer.$%08X\r\n\r\n", minVersion_);
  text += head;
  static const char* const kSpcNames[] = {
      nullptr,       "Half-carry enabled,",       "Counter Break,",
      "Speed hack,", "IPL ROM region writeable,", "Break SPC700/Update DSP if 0F3h is read from,"};
  static const char* const kDspNames[] = {
      "Volume metering on main output (for APR),", "Volume metering on voices (for visualization),",
      "Use pregenerated gaussian curve from SNES,", "Stereo controls (seperation and EFBCT),"};
  static const char* const kApuNames[] = {"Debugging ability,",
                                          "DSP emulation is integrated with,"};
  // Each of the three low bytes of options_ belongs to one table, and the top byte is the clock
  // divisor. The count passed must equal the table's length; set bits beyond it are not listed.
  text += OptionLine("SPC700 build options:", options_ & 0xFF, kSpcNames, 6);
  text += OptionLine("DSP build options:", (options_ >> 8) & 0xFF, kDspNames, 4);
  text += OptionLine("APU build options:", (options_ >> 16) & 0xFF, kApuNames, 2);
  text += "SPC700 clock divisor:" + std::to_string((options_ >> 24) & 0xFF);
  text += "\r\n\r\n";
  text += "Super Nintendo Entertainment System(tm)\r\n";
  text += "Audio Processing Unit Emulator\r\n";
  text += "SPC700 and S-DSP emulation written for Hibiki from public hardware documentation.\r\n";
  text += "Super Nintendo Entertainment System is a trademark of Nintendo.\r\n";
  return text;
}

}  // namespace hibiki
