// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivers/mxdrvg/MXDRVg.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "drivers/PluginFolder.h"
#include "drivers/gFileInfo.h"
#include "drivers/mxdrvg/MdxBuffers.h"
#include "records/Visual.h"
#include "records/VisualSink.h"
#include "util/FileUtil.h"
#include "util/PcmVolume.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

namespace mx = mxdrv;

// Plays MDX songs through the mxdrv library and turns its raw work areas into status and display
// data. StartLibrary starts the library through the bound entries and notes its buffer limits;
// LoadSong then builds the song buffer and the optional PDX buffer, measures the length and starts
// playback. RefreshWork stores pointers into the library's memory, which polling, muting, tempo
// and display share, so they are valid only between start and close. PollLibrary copies the time
// and clock counters into members that SongInfo and Position report later.
constexpr const char* kStartCaption = "mxdrv.so初期化エラー";
constexpr const char* kMdxError = "MDXError.";
// Songs and banks are read whole; files beyond this are no songs.
constexpr int64_t kMaxFileBytes = 16 << 20;

// Copies the bytes instead of casting the pointer, so a field in a work area may lie at an address
// that is not aligned for T.
template <typename T>
T Read(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file is no error here, so an empty file succeeds with no bytes; only a
  // stream marked bad fails.
  return !in.bad();
}

}  // namespace

// Close has to run here, while the overrides of this class, CloseLibrary among them, can still be
// called.
TMXDRVg::~TMXDRVg() { Close(); }

std::string TMXDRVg::StartErrorText(int32_t code) {
  switch (code) {
    // StartLibrary takes an empty text as success, so a text for a failure code must not be empty.
    case 0: return {};
    case mx::kErrorMemory: return "mxdrv.soが必要なメモリを確保できません。";
    case mx::kErrorX68SoundApi:
      return "X68Sound.soに必要なAPIが含まれていません。X68Sound."
             "soのバージョンを確認してください。";
    case mx::kErrorX68SoundLoad: return "X68Sound.soのロードに失敗しました。";
    case 10097: return "X68Sound.soが必要なメモリを確保できません。";
    case 10098: return "X68Sound.soがタイマを使用できません。";
    case 10099: return "X68Sound.soのPCM出力を使用できません。";
    default: return TrArgs("未定義エラー(%1)", {std::to_string(code)});
  }
}

int TMXDRVg::Velocity(uint8_t volume) {
  // From 0x80 up the byte is a direct attenuation: 0x80 gives 127 and 0xFF gives 0. Below that it
  // is a step looked up in kVolumeTable: step 0 gives 127 - 42 = 85, step 15 gives 125. Results
  // therefore lie in 0..127.
  if (volume >= 0x80) return 255 - volume;
  // Bytes 16..127 are no volume MXDRV writes; they read as the loudest step.
  return 127 - kVolumeTable[std::min<size_t>(volume, 15)];
}

std::array<uint8_t, 4> TMXDRVg::TempoKeys(int32_t offset) {
  std::array<uint8_t, 4> keys{};
  // The limits themselves still belong to the small step: -16 sets the small and slower keys, -17
  // the large and slower ones. Offset 0 leaves the four bytes clear.
  if (offset < -16) {
    keys[mx::kKeyLargeStep] = keys[mx::kKeySlower] = 1;
  } else if (offset < 0) {
    keys[mx::kKeySmallStep] = keys[mx::kKeySlower] = 1;
  } else if (offset > 16) {
    keys[mx::kKeyLargeStep] = keys[mx::kKeyFaster] = 1;
  } else if (offset > 0) {
    keys[mx::kKeySmallStep] = keys[mx::kKeyFaster] = 1;
  }
  return keys;
}

bool TMXDRVg::BindEntries() {
  auto& L = Library();
  e_.Start = L.Bind<decltype(e_.Start)>("MXDRV_Start");
  e_.End = L.Bind<decltype(e_.End)>("MXDRV_End");
  e_.GetPCM = L.Bind<decltype(e_.GetPCM)>("MXDRV_GetPCM");
  e_.Play = L.Bind<decltype(e_.Play)>("MXDRV_Play");
  e_.GetWork = L.Bind<decltype(e_.GetWork)>("MXDRV_GetWork");
  e_.Call = L.Bind<decltype(e_.Call)>("MXDRV");
  e_.MeasurePlayTime = L.Bind<decltype(e_.MeasurePlayTime)>("MXDRV_MeasurePlayTime");
  e_.PlayAt = L.Bind<decltype(e_.PlayAt)>("MXDRV_PlayAt");
  e_.TotalVolume = L.Bind<decltype(e_.TotalVolume)>("MXDRV_TotalVolume");
  e_.GetArenaBase = L.Bind<decltype(e_.GetArenaBase)>("MXDRV_GetArenaBase");
  // One entry left null fails the whole binding; the methods below call through e_ without testing
  // the pointers.
  return e_.Start && e_.End && e_.GetPCM && e_.Play && e_.GetWork && e_.Call &&
         e_.MeasurePlayTime && e_.PlayAt && e_.TotalVolume && e_.GetArenaBase;
}

bool TMXDRVg::StartLibrary(int32_t rate) {
  const TMXDRVgINI& settings = Context().Settings().MXDRVg;
  const std::string text =
      StartErrorText(e_.Start(rate, 0, 5, 0, settings.MDXBufMax, settings.PDXBufMax, 0));
  if (!text.empty()) {
    ShowMessage(text, kStartCaption);
    return false;
  }
  // The library holds a song and a bank up to these sizes, as it was started.
  mdxBufferMax_ = settings.MDXBufMax;
  pdxBufferMax_ = settings.PDXBufMax;
  RefreshWork();
  return true;
}

void TMXDRVg::CloseLibrary() {
  // End is called only on a library that is ready, and before e_ is cleared, since the call goes
  // through it. The work pointers are dropped as well because they refer to the library's memory;
  // the null checks elsewhere rely on that.
  if (Ready()) e_.End();
  e_ = Entry{};
  channel_.fill(nullptr);
  global_ = keys_ = base_ = nullptr;
}

// The library has started: its work areas exist.
void TMXDRVg::RefreshWork() {
  uint8_t* area0 = static_cast<uint8_t*>(e_.GetWork(0));
  uint8_t* area1 = static_cast<uint8_t*>(e_.GetWork(1));
  for (int c = 0; c < 16; ++c) {
    // The records lie in two areas: channels 0 to 8 fill the first, 9 to 15 the second. Channel 8
    // is thus record 8 of area0 and channel 9 is record 0 of area1.
    uint8_t* area = c <= 8 ? area0 : area1;
    const int index = c <= 8 ? c : c - 9;
    channel_[c] = area != nullptr ? area + index * mx::kChannelRecordSize : nullptr;
  }
  global_ = static_cast<uint8_t*>(e_.GetWork(2));
  keys_ = static_cast<uint8_t*>(e_.GetWork(3));
  base_ = e_.GetArenaBase();
}

void TMXDRVg::Function(int32_t number, int32_t argument) {
  // The remaining 14 words are zero by initialization, so the library gets no stray values in
  // them.
  int32_t block[16] = {number, argument};
  e_.Call(block);
}

bool TMXDRVg::LoadSong() {
  // Cleared before loading, so a song that is refused does not show the times of the one before
  // it.
  playTime_ = 0;
  position_ = length_ = position2_ = 0;
  const TgFileInfo* info = Context().FileInfo();
  return LoadMdx(info != nullptr ? info->RealPath() : std::string());
}

// Checks the song completely before the library is touched: up to the size test a refusal only
// shows a message and returns false. After that the old song is stopped, the bank is loaded, and
// the new song is measured and started.
bool TMXDRVg::LoadMdx(const std::string& path) {
  mdxFileSize_ = GetFileSize(path);
  // Reset here because LoadPdx fills pdx_ only on success; otherwise the bank of the previous song
  // would still be reported.
  pdx_ = TPdxState{};
  if (path.empty() || !IsRegularFile(path)) {
    ShowInformation("NotFound " + path);
    return false;
  }
  std::vector<uint8_t> file;
  // The size is tested first, so an oversized file is never read into memory.
  if (mdxFileSize_ > kMaxFileBytes || !ReadWholeFile(path, file)) {
    ShowInformation(std::string(kMdxError) + "MDXReadByte:OverPointer");
    return false;
  }
  TMdxSong song;
  std::string error;
  if (!BuildMdxBuffer(file, song, error)) {
    ShowInformation(kMdxError + Tr(error));
    return false;
  }
  if (IsKaguraSampleTitle(song.title)) {
    ShowInformation("サンプルデータはMXDRVgでは再生できません。");
    return false;
  }
  if (song.buffer.size() > static_cast<size_t>(mdxBufferMax_)) {
    // The library would refuse it and stay silent.
    ShowInformation(kMdxError +
                    TrArgs("MDXバッファが足りません(%1byte, MDXBufMax=%2)",
                           {std::to_string(song.buffer.size()), std::to_string(mdxBufferMax_)}));
    return false;
  }
  mdxBuffer_ = std::move(song.buffer);
  Function(mx::kFunctionStop, 0);
  // Written on every load, so a changed setting takes effect with the next song, and before the
  // song is measured or played. The area may be missing, hence the null test.
  if (uint8_t* pcm8 = static_cast<uint8_t*>(e_.GetWork(5)))
    pcm8[0] = Context().Settings().MXDRVg.usePCM8 ? 1 : 0;
  LoadPdx(path);
  // Without a bank the library gets a null pointer and size 0, both for measuring and for playing.
  const uint8_t* pdx = pdx_.loaded ? pdxBuffer_.data() : nullptr;
  const int32_t pdxSize = pdx_.loaded ? static_cast<int32_t>(pdxBuffer_.size()) : 0;
  const auto mdxSize = static_cast<int32_t>(mdxBuffer_.size());
  length_ =
      static_cast<uint32_t>(e_.MeasurePlayTime(mdxBuffer_.data(), mdxSize, pdx, pdxSize, 2, 1));
  e_.Play(mdxBuffer_.data(), mdxSize, pdx, pdxSize);
  RefreshWork();
  // The outcome of Play is read from the work area: an ended flag that is already set right after
  // the start means the song was not accepted.
  if (global_ == nullptr || global_[mx::kGlEnded] == 1) {
    ShowInformation(kMdxError + Tr(std::string("mxdrv.soが曲を受け付けませんでした。")));
    return false;
  }
  return true;
}

// A missing or unusable bank does not fail the song. Each early return leaves pdxBuffer_ empty and
// pdx_ in the unloaded state set by LoadMdx.
void TMXDRVg::LoadPdx(const std::string& mdxPath) {
  pdxBuffer_.clear();
  const std::string found = FindMdxPdxFile(Context(), mdxPath);
  if (found.empty()) return;
  std::vector<uint8_t> file;
  std::string error;
  // The tests run in this order: size, reading, conversion. Only the conversion is given the error
  // text, so a failure of the first two shows no message.
  if (GetFileSize(found) > kMaxFileBytes || !ReadWholeFile(found, file) ||
      !BuildPdxBuffer(file, pdxBuffer_, error)) {
    // The song plays without its samples.
    if (!error.empty()) ShowInformation("PDXError." + Tr(error));
    pdxBuffer_.clear();
    return;
  }
  // What counts is the size of the converted buffer, not that of the file.
  if (pdxBuffer_.size() > static_cast<size_t>(pdxBufferMax_)) {
    // The library would leave the bank out: the song plays without its samples.
    ShowInformation(TrArgs("PDXError.PDXバッファが足りません(%1byte, PDXBufMax=%2)",
                           {std::to_string(pdxBuffer_.size()), std::to_string(pdxBufferMax_)}));
    pdxBuffer_.clear();
    return;
  }
  pdx_.fileName = found;
  pdx_.fileSize = GetFileSize(found);
  pdx_.loaded = true;
}

void TMXDRVg::RenderFrames(int16_t* buffer, int32_t frames, int32_t volume) {
  // A frame is two 16-bit samples, so the buffer must hold frames * 2 values.
  e_.GetPCM(buffer, frames);
  // The library renders at full level; the total volume is applied here.
  if (volume != kVolumeUnity) ScaleByVolume(buffer, static_cast<size_t>(frames) * 2, volume);
}

void TMXDRVg::PollLibrary(TPlayStatus& status) {
  RefreshWork();
  // Without the work area the status stays as the caller passed it.
  if (global_ == nullptr) return;
  status.LoopCount = Read<uint16_t>(global_ + mx::kGlLoops);
  status.Stopped = global_[mx::kGlEnded] == 1;
  // The play time counter steps once per 1024 clocks of the OPM's 4 MHz.
  const double ms = Read<uint32_t>(global_ + mx::kGlPlayTime) / 4000.0 * 1024.0;
  // A counter of 15625 gives 15625 / 4000 * 1024 = 4000 ms. Position reports this rounded value
  // until the next poll.
  position_ = static_cast<uint32_t>(std::llround(ms));
  playTime_ = position_;
  position2_ = Read<uint32_t>(global_ + mx::kGlClock);
}

void TMXDRVg::FadeLibrary() { Function(mx::kFunctionFade, 19); }

void TMXDRVg::StopSong() { Function(mx::kFunctionStop, 0); }

void TMXDRVg::SeekSong(int32_t position) { e_.PlayAt(position, 99, 1); }

void TMXDRVg::MuteChannel(int channel, bool muted) {
  if (global_ == nullptr || channel < 0 || channel > 15) return;
  // One bit per channel, set when muted. The mask is read, changed and written back so the other
  // channels keep their state: muting channel 8 turns 0x0001 into 0x0101.
  uint16_t mask = Read<uint16_t>(global_ + mx::kGlChannelMask);
  if (muted)
    mask = static_cast<uint16_t>(mask | (1u << channel));
  else
    mask = static_cast<uint16_t>(mask & ~(1u << channel));
  std::memcpy(global_ + mx::kGlChannelMask, &mask, 2);
}

void TMXDRVg::ApplyTempo(int32_t offset) {
  if (keys_ == nullptr) return;
  const auto keys = TempoKeys(offset);
  std::memcpy(keys_, keys.data(), keys.size());
  // The exact offset beside the keys: the library then speeds the song by the
  // same factor as every other driver, not by the keys' two steps.
  const int32_t exact = offset;
  std::memcpy(keys_ + mx::kKeyTempoOffset, &exact, sizeof exact);
}

const uint8_t* TMXDRVg::ArenaAt(uint32_t offset) const {
  // Pointer fields in the work areas hold offsets from base_, not addresses, so they must pass
  // through here before being read.
  return offset != 0 && base_ != nullptr ? base_ + offset : nullptr;
}

// The caller must make sure that channel_[c] is not null, as TrackInfo does; the same holds for
// KeyCode, Pan and the two line builders.
int TMXDRVg::Voice(int c) const {
  const uint8_t* r = channel_[c];
  if (c >= 8) return r[mx::kChSampleVoice];
  if (global_ == nullptr) return 0;
  const uint32_t voice = Read<uint32_t>(r + mx::kChVoicePointer);
  const uint32_t table = Read<uint32_t>(global_ + mx::kGlVoiceTable);
  // The values are unsigned, so a voice below the table would wrap to a huge number in the
  // subtraction.
  if (voice == 0 || table == 0 || voice < table) return 0;
  // The distance into the table is divided by a stride of 27 bytes and wrapped at 13: 54 bytes
  // gives 2, 351 bytes gives 0.
  return static_cast<int>(((voice - table) / 27) % 13);
}

// A key spans 64 units of the note field, and the added 27 shifts where one key ends: 36 still
// gives 0, 37 gives 64 >> 6 = 1.
int TMXDRVg::KeyCode(int c) const { return (Read<uint16_t>(channel_[c] + mx::kChNote) + 27) >> 6; }

// The two top bits of the byte give 0..3, so 0xC0 reads as 3; channels from 8 up are shown with
// the fixed value 3.
int TMXDRVg::Pan(int c) const { return c >= 8 ? 3 : (channel_[c][mx::kChPan] >> 6) & 3; }

std::string TMXDRVg::Line1(int c) const {
  const uint8_t* r = channel_[c];
  const uint8_t* data = ArenaAt(Read<uint32_t>(r + mx::kChDataPointer));
  // The zeros stay in the line when the channel has no data pointer, which keeps its layout the
  // same.
  char first[16] = "000000", second[16] = "0000";
  if (data != nullptr) {
    std::snprintf(first, sizeof first, "%02X%02X%02X", data[0], data[1], data[2]);
    std::snprintf(second, sizeof second, "%02X%02X", data[3], data[4]);
  }
  char line[128];
  std::snprintf(line, sizeof line, "K:%2d  D:%4d  P:%8d Data:%s:%s", KeyCode(c),
                Read<int16_t>(r + mx::kChDetune), Read<int32_t>(r + mx::kChPortamento) / 256, first,
                second);
  return line;
}

std::string TMXDRVg::Line2(int c) const {
  const uint8_t* r = channel_[c];
  char line[128];
  std::snprintf(line, sizeof line, "@%3d  @v:%3d SPLFO:%8d   Offset:%04X", Voice(c),
                Velocity(r[mx::kChVolume]), Read<int32_t>(r + mx::kChPitchLfo) / 256,
                static_cast<unsigned>(base_ != nullptr ? r - base_ : 0));
  return line;
}

void TMXDRVg::TrackInfo(TVisual& visual) {
  IVisualSink& sink = Context().VisualSink();
  for (int c = 0; c < 16; ++c) {
    TVisualChannel& channel = visual.Channels[c];
    const uint8_t* r = channel_[c];
    if (r == nullptr) continue;
    if (c < 8) {
      channel.Line1 = Line1(c);
      channel.Line2 = Line2(c);
    } else {
      channel.Line1.clear();
      channel.Line2.clear();
    }
    ChannelCache& entry = cache_[c];
    // A clear bit 0x08 means the channel is silent. KeyOff is sent on every such pass, and
    // clearing sounding makes the next note count as new even with the same key and voice.
    if ((r[mx::kChFlags] & 0x08) == 0) {
      entry.sounding = false;
      sink.KeyOff(c);
      continue;
    }
    const int keyCode = KeyCode(c);
    const int voice = Voice(c);
    // Set before the test for a held note, so a pitch that slides within one note still reaches
    // the display. From channel 8 up it is built from the key code, 64 units per key.
    visual.Pitch[c] = c <= 7 ? Read<uint16_t>(r + mx::kChPitch) : keyCode * 64;
    // A held note is reported once; a changed key or voice counts as a new one. Panpot, voice and
    // key code on the display therefore change only together with KeyOn.
    if (entry.sounding && entry.keyCode == keyCode && entry.voice == voice) continue;
    entry = ChannelCache{true, keyCode, voice};
    sink.KeyOn(c, Velocity(r[mx::kChVolume]));
    channel.Panpot = Pan(c);
    channel.Voice = voice;
    channel.KeyCode = keyCode;
  }
}

void TMXDRVg::SongInfo(TVisual& visual) {
  // Times come from the last PollLibrary and the length from loading, while tempo and loop count
  // are read directly from the work area and fall back to 0 without it.
  visual.PlayTime = static_cast<uint32_t>(std::llround(playTime_));
  visual.Position = position_;
  visual.Length = length_;
  visual.Position2 = position2_;
  visual.Tempo = global_ != nullptr ? global_[mx::kGlTempo] : 0;
  visual.LoopCount = global_ != nullptr ? Read<uint16_t>(global_ + mx::kGlLoops) : 0;
}

int32_t TMXDRVg::Position() { return static_cast<int32_t>(position_); }

int32_t TMXDRVg::Length() { return static_cast<int32_t>(length_); }

std::string TMXDRVg::Credits() {
  return "X68k MXDRV music driver version 2.06+17 Rel.X5-S\r\n"
         "(c)1988-92 milk., K.MAEKAWA, Missy.M, Yatsube\r\n"
         "\r\n"
         "Converted for Win32 [MXDRVg] V2.00a\r\n"
         "Hibiki's own port: MXDRV-compatible player and X68Sound-compatible YM2151/PCM8 "
         "generator\r\n";
}

void TMXDRVg::Report(TDriverReport& report, DriverMode mode, TDriverAdapter* adapter,
                     const TgFileInfo* info) {
  // The cast gives null for a null adapter as well as for one of another type, and MdxReport then
  // treats the bank as not loaded.
  const auto* mxdrvg = dynamic_cast<const TMXDRVg*>(adapter);
  MdxReport(report, mode, "DriverMode:MXDRVg [mxdrv.so]",
            mxdrvg != nullptr ? &mxdrvg->pdx_ : nullptr, info);
}

std::vector<TSongBank> TMXDRVg::PlayingBanks() {
  // Loading replaces pdx_ under the write lock, so the read lock keeps its fields from changing
  // while they are copied.
  RWLock::ReadGuard guard(AdapterLock());
  return MdxPlayingBanks(Context().FileInfo(), pdx_);
}

}  // namespace hibiki
