// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/Mp3Encoder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <lame/lame.h>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "convert/MppSetting.h"
#include "convert/SndFileLibrary.h"
#include "util/SystemLibrary.h"

namespace hibiki {
namespace {

// LAME is loaded by the first MP3 encoder asked for: a run that writes no MP3
// never loads it.
// clang-format off
#define HIBIKI_LAME_ENTRIES(X) \
  X(get_lame_version) \
  X(get_lame_version_numerical) \
  X(id3tag_add_v2) \
  X(id3tag_init) \
  X(id3tag_set_comment_utf16) \
  X(id3tag_set_fieldvalue) \
  X(id3tag_set_genre) \
  X(id3tag_set_textinfo_utf16) \
  X(id3tag_v2_only) \
  X(lame_close) \
  X(lame_encode_buffer_interleaved) \
  X(lame_encode_flush) \
  X(lame_get_id3v2_tag) \
  X(lame_get_lametag_frame) \
  X(lame_init) \
  X(lame_init_params) \
  X(lame_set_VBR) \
  X(lame_set_VBR_hard_min) \
  X(lame_set_VBR_max_bitrate_kbps) \
  X(lame_set_VBR_min_bitrate_kbps) \
  X(lame_set_VBR_quality) \
  X(lame_set_brate) \
  X(lame_set_force_ms) \
  X(lame_set_in_samplerate) \
  X(lame_set_lowpassfreq) \
  X(lame_set_mode) \
  X(lame_set_num_channels) \
  X(lame_set_out_samplerate) \
  X(lame_set_quality) \
  X(lame_set_write_id3tag_automatic)
// clang-format on

struct TLameLibrary {
  // One list both declares the entries here and binds them in LoadLame, so a LAME function added
  // to the list gets both and the two cannot drift apart.
  HIBIKI_LAME_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

const TLameLibrary* LoadLame() {
  // A static local is initialised once, even when several threads arrive together. A failed load
  // is kept as well, so later calls do not try again.
  static const auto loaded = LoadSystemLibrary<TLameLibrary>(
      HIBIKI_SONAME_MP3LAME, [](SystemLibrary& lib, TLameLibrary& t) {
        // The closing true ends the expression that the expanded list builds.
        return HIBIKI_LAME_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
      });
  return loaded.Get();
}

// The loaded library, for code that runs once LoadLame() found it.
const TLameLibrary& Lame() {
  const TLameLibrary* lame = LoadLame();
  // Reaching this without the library is a programming error, so callers must check first, as
  // Tmp3enc does through VersionNumber() before it starts an encoder.
  if (lame == nullptr) std::abort();
  return *lame;
}

constexpr int kReadFrames = 8192;
constexpr int32_t kLowPassHz = 16000;
constexpr int32_t kPsychoAcousticQuality = 2;
constexpr int32_t kPlainQuality = 5;

struct LameDeleter {
  void operator()(lame_global_flags* flags) const { Lame().lame_close(flags); }
};
struct SndDeleter {
  void operator()(SNDFILE* file) const { SndFile().sf_close(file); }
};
struct FileDeleter {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// UTF-8 to UTF-16 with the byte-order mark LAME asks for, NUL-terminated.
std::vector<unsigned short> Utf16(const std::string& text) {
  // Three bytes E3 81 82 give 0x03, then 0xC1, then 0x3042, one unit. The lead byte decides the
  // length, and each further byte adds six bits.
  std::vector<unsigned short> out{0xFEFF};
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t code = 0;
    size_t n = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c >> 5) == 6) {
      code = c & 0x1F;
      n = 2;
    } else if ((c >> 4) == 14) {
      code = c & 0x0F;
      n = 3;
    } else if ((c >> 3) == 30) {
      code = c & 0x07;
      n = 4;
    } else {
      // A byte that cannot start a character becomes U+FFFD, and with n still 1 decoding resumes
      // at the next byte.
      code = 0xFFFD;
    }
    // A character cut off by the end of the text uses just the bytes that are there, so nothing is
    // read past the end.
    if (i + n > text.size()) n = text.size() - i;
    for (size_t k = 1; k < n; ++k)
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    if (code >= 0x10000) {
      // Codes above 0xFFFF need a surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D and
      // 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<unsigned short>(0xD800 + (code >> 10)));
      out.push_back(static_cast<unsigned short>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<unsigned short>(code));
    }
  }
  out.push_back(0);
  return out;
}

void SetTags(lame_global_flags* lame, const TAudioTags& tags) {
  // id3tag_init resets the tag data, so it has to come before every other tag call.
  Lame().id3tag_init(lame);
  Lame().id3tag_add_v2(lame);
  // LAME must add no ID3v1 tag of its own: AppendTagBlock puts one at the end of the file later.
  Lame().id3tag_v2_only(lame);
  const std::pair<const char*, const std::string*> frames[] = {
      {"TIT2", &tags.Title}, {"TPE1", &tags.Artist}, {"TALB", &tags.Album},
      {"TYER", &tags.Year},  {"TRCK", &tags.Track},
  };
  for (const auto& [id, text] : frames) {
    if (!text->empty()) Lame().id3tag_set_textinfo_utf16(lame, id, Utf16(*text).data());
  }
  if (!tags.Genre.empty()) Lame().id3tag_set_genre(lame, tags.Genre.c_str());
  if (!tags.Comment.empty()) {
    Lame().id3tag_set_comment_utf16(lame, "jpn", Utf16("").data(), Utf16(tags.Comment).data());
  }
  // ReplayGain as the user-defined text frames players read it from.
  if (tags.Loudness) {
    for (const TTextField& field : ReplayGainFields(*tags.Loudness))
      Lame().id3tag_set_fieldvalue(lame, ("TXXX=" + field.Name + "=" + field.Text).c_str());
  }
}

// Has to run before lame_init_params, which turns these values into the working setup. Equal input
// and output rates keep LAME from resampling or choosing a lower rate itself.
void Configure(lame_global_flags* lame, const TLameSettings& s, int rate) {
  Lame().lame_set_in_samplerate(lame, rate);
  Lame().lame_set_out_samplerate(lame, rate);
  Lame().lame_set_num_channels(lame, 2);
  switch (s.Mode) {
    case 0: Lame().lame_set_mode(lame, STEREO); break;
    case 2:
      Lame().lame_set_mode(lame, JOINT_STEREO);
      Lame().lame_set_force_ms(lame, 1);
      break;
    case 3: Lame().lame_set_mode(lame, MONO); break;
    case 4: Lame().lame_set_mode(lame, STEREO); break;  // LAME has no dual-channel encoding
    default: Lame().lame_set_mode(lame, JOINT_STEREO); break;
  }
  Lame().lame_set_quality(lame, s.Quality);
  if (s.LowPass) Lame().lame_set_lowpassfreq(lame, kLowPassHz);
  if (s.Vbr) {
    Lame().lame_set_VBR(lame, vbr_default);
    Lame().lame_set_VBR_quality(lame, static_cast<float>(s.VbrQuality));
    if (s.VbrRange) {
      Lame().lame_set_VBR_min_bitrate_kbps(lame, s.VbrLow);
      Lame().lame_set_VBR_max_bitrate_kbps(lame, s.VbrHigh);
      // Without this LAME may go below the minimum bit rate for silence.
      Lame().lame_set_VBR_hard_min(lame, 1);
    }
  } else {
    Lame().lame_set_VBR(lame, vbr_off);
    Lame().lame_set_brate(lame, s.BitRate);
  }
  // Run fetches the ID3v2 tag and writes it itself, because it needs the tag's size to find the
  // place of the Xing/LAME frame afterwards.
  Lame().lame_set_write_id3tag_automatic(lame, 0);
}

}  // namespace

// Values outside their range do not fail: a mode of 7 becomes 1 (joint stereo), a thread level of
// 9 becomes 0, and a VBR quality of 12 is clamped to 9.
TLameSettings LameSettingsOf(const TMPPSetting& settings) {
  TLameSettings s;
  s.BitRate = Mp3BitRate(settings.MP3BitRate);
  s.Mode = settings.MP3EncordType >= 0 && settings.MP3EncordType <= 4 ? settings.MP3EncordType : 1;
  s.ThreadLevel =
      settings.MP3ThreadLevel >= 1 && settings.MP3ThreadLevel <= 6 ? settings.MP3ThreadLevel : 0;
  s.LowPass = settings.MP3LPFEnabled;
  s.Quality = settings.MP3PsyAnalizeEnabled ? kPsychoAcousticQuality : kPlainQuality;
  s.Vbr = settings.MP3VBREnabled;
  s.VbrQuality = std::clamp(settings.MP3VBRQuality, 0, 9);
  s.VbrRange = settings.MP3BitrateEnabled;
  s.VbrLow = Mp3BitRate(settings.MP3VBRBitrateLow);
  s.VbrHigh = Mp3BitRate(settings.MP3VBRBitrateHigh);
  return s;
}

int EncoderThreadNice(int32_t level) {
  static constexpr int kNice[] = {19, 15, 10, 0, -5, -10, -20};
  return level >= 0 && level <= 6 ? kNice[level] : 19;
}

TMp3Encoder::~TMp3Encoder() {
  // The thread uses this object's members, so it must end before they go; destroying a joinable
  // std::thread would also terminate the program. The flag shortens the wait, since Run checks it
  // before each block.
  abort_ = true;
  if (thread_.joinable()) thread_.join();
}

std::string TMp3Encoder::Version() {
  return LoadLame() != nullptr ? Lame().get_lame_version() : std::string();
}

int32_t TMp3Encoder::VersionNumber() {
  if (LoadLame() == nullptr) return 0;  // no encoder: MP3 is unavailable
  lame_version_t v{};
  Lame().get_lame_version_numerical(&v);
  // 3.99 gives 3099 and 3.100 gives 3100, so the numbers compare in release order, which the
  // minimum version check needs.
  return v.major * 1000 + v.minor;
}

bool TMp3Encoder::Start(const std::string& wav, const std::string& mp3,
                        const TLameSettings& settings, const TAudioTags& tags,
                        std::string& reason) {
  // A thread that has ended stays joinable until it is joined, so Finish must be called before the
  // next Start, even when IsEncoding() is already false.
  if (thread_.joinable()) {
    reason = "the encoder is busy";
    return false;
  }
  abort_ = false;
  position_ = 0;
  total_ = 0;
  {
    std::lock_guard lock(mutex_);
    error_.clear();
  }
  // Set here and not in Run: a caller polling right after Start could otherwise see false before
  // the thread has begun and take the encoding for finished.
  encoding_ = true;
  thread_ = std::thread(&TMp3Encoder::Run, this, wav, mp3, settings, tags);
  return true;
}

bool TMp3Encoder::Finish(std::string& reason) {
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  if (error_.empty()) return true;
  reason = error_;
  return false;
}

void TMp3Encoder::Run(std::string wav, std::string mp3, TLameSettings settings, TAudioTags tags) {
  // Levels above normal need a privilege; without it the thread stays as it is.
  const int nice = EncoderThreadNice(settings.ThreadLevel);
  if (nice != 0) (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), nice);
  std::string error;
  // Errors leave this lambda by return, which closes what was opened and still reaches the code
  // below that publishes the error and clears encoding_.
  [&] {
    if (LoadSndFile() == nullptr) {
      error = "cannot read " + wav + ": " + SndFileLibraryError();
      return;
    }
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndDeleter> in(SndFile().sf_open(wav.c_str(), SFM_READ, &info));
    // The buffers and the interleaved LAME call assume two samples per frame, so other channel
    // counts are refused.
    if (!in || info.channels != 2) {
      error = "cannot read " + wav;
      return;
    }
    if (info.samplerate > 48000) {
      error = "MP3 cannot be written at " + std::to_string(info.samplerate) + " Hz";
      return;
    }
    total_ = info.frames;
    std::unique_ptr<lame_global_flags, LameDeleter> lame(Lame().lame_init());
    if (!lame) {
      error = "the MP3 encoder could not start";
      return;
    }
    Configure(lame.get(), settings, info.samplerate);
    SetTags(lame.get(), tags);
    if (Lame().lame_init_params(lame.get()) < 0) {
      error = "the MP3 encoder refused its settings";
      return;
    }
    std::unique_ptr<std::FILE, FileDeleter> out(std::fopen(mp3.c_str(), "wb"));
    if (!out) {
      error = "cannot write " + mp3;
      return;
    }
    std::vector<unsigned char> bytes(1 << 17);
    const size_t tagBytes = Lame().lame_get_id3v2_tag(lame.get(), bytes.data(), bytes.size());
    // A size above the buffer's means that LAME needs more room than it was given, so it counts as
    // failure before anything is written.
    bool ok =
        tagBytes <= bytes.size() && std::fwrite(bytes.data(), 1, tagBytes, out.get()) == tagBytes;
    std::vector<short> pcm(2 * kReadFrames);
    // LAME's worst case for a block, 1.25 * 8192 + 7200 = 17440 bytes. The buffer already has
    // 131072, so the resize matters only if the block size grows.
    const size_t capacity = static_cast<size_t>(1.25 * kReadFrames + 7200);
    bytes.resize(std::max(bytes.size(), capacity));
    sf_count_t got = 0;
    while (ok && (got = SndFile().sf_readf_short(in.get(), pcm.data(), kReadFrames)) > 0) {
      if (abort_) {
        // The partial MP3 stays on disk here; Tmp3enc::Encode removes it.
        error = "the encoding was aborted";
        return;
      }
      const int n =
          Lame().lame_encode_buffer_interleaved(lame.get(), pcm.data(), static_cast<int>(got),
                                                bytes.data(), static_cast<int>(bytes.size()));
      // Negative results are LAME errors and must be caught before the cast to size_t. Zero is
      // normal while LAME is still collecting samples.
      ok = n >= 0 && std::fwrite(bytes.data(), 1, static_cast<size_t>(n), out.get()) ==
                         static_cast<size_t>(n);
      position_ += got;
    }
    if (ok) {
      // Writes out the samples LAME still holds; without it the end of the song would be missing.
      const int n =
          Lame().lame_encode_flush(lame.get(), bytes.data(), static_cast<int>(bytes.size()));
      ok = n >= 0 && std::fwrite(bytes.data(), 1, static_cast<size_t>(n), out.get()) ==
                         static_cast<size_t>(n);
    }
    if (ok) {
      // The Xing/LAME frame goes where LAME kept room for it: after the ID3v2 tag.
      const size_t frame = Lame().lame_get_lametag_frame(lame.get(), bytes.data(), bytes.size());
      if (frame > 0 && frame <= bytes.size()) {
        ok = std::fseek(out.get(), static_cast<long>(tagBytes), SEEK_SET) == 0 &&
             std::fwrite(bytes.data(), 1, frame, out.get()) == frame;
      }
    }
    // fclose writes out buffered data, so a full disk may show up only here. It stands first in
    // the condition so that it runs even after an earlier failure, and release() keeps the deleter
    // from closing the file twice.
    ok = std::fclose(out.release()) == 0 && ok;
    if (!ok) error = "write error: " + mp3;
  }();
  {
    std::lock_guard lock(mutex_);
    error_ = error;
  }
  // Cleared last, so whoever sees the encoding ended finds the error already stored.
  encoding_ = false;
}

bool AppendTagBlock(const std::string& mp3, const TID3& tag) {
  // Mode "r+b" fails for a missing file instead of creating one that holds nothing but a tag
  // block.
  std::unique_ptr<std::FILE, FileDeleter> file(std::fopen(mp3.c_str(), "r+b"));
  if (!file) return false;
  const auto block = TagBlock(tag);
  bool ok = std::fseek(file.get(), 0, SEEK_END) == 0 &&
            std::fwrite(block.data(), 1, block.size(), file.get()) == block.size();
  return std::fclose(file.release()) == 0 && ok;
}

Tmp3enc::Tmp3enc() {
  available_ = TMp3Encoder::VersionNumber() >= kMinimumVersion;
  version_ = available_ ? TMp3Encoder::Version() : "invalidversion";
}

bool Tmp3enc::Encode(const TMPPSetting& settings, const std::string& wav, const std::string& mp3,
                     TID3 tag, const TAudioTags& v2, std::string& reason, bool* tagWarning) {
  if (tagWarning != nullptr) *tagWarning = false;
  if (!available_) {
    reason = kMissingText;
    return false;
  }
  // An Abort() from before this call is forgotten. The external flag belongs to its owner and is
  // only read here.
  abort_ = false;
  TMp3Encoder encoder;
  if (!encoder.Start(wav, mp3, LameSettingsOf(settings), v2, reason)) return false;
  // Both callbacks run on the calling thread, so a slow one delays the next look at the abort
  // flags. An abort takes effect at the encoder's next block, and the loop goes on until the
  // thread reports its end.
  while (encoder.IsEncoding()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    if (abort_ || (externalAbort_ != nullptr && *externalAbort_)) encoder.Abort();
    if (progress_) progress_(encoder.Position(), encoder.Total());
    if (idle_) idle_();
  }
  // Joins the thread first, so both files are closed before either is removed. On failure the WAV
  // file is kept and the incomplete MP3 goes.
  if (!encoder.Finish(reason)) {
    std::remove(mp3.c_str());
    return false;
  }
  std::remove(wav.c_str());
  tag.ID = TagIdText(version_);
  // The song itself is complete at this point, so a failed tag block yields a warning and the
  // result stays true.
  if (!AppendTagBlock(mp3, tag) && tagWarning != nullptr) *tagWarning = true;
  return true;
}

}  // namespace hibiki
