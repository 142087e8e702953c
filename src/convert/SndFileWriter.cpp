// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/SndFileWriter.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "convert/AddedComments.h"
#include "convert/SndFileLibrary.h"

namespace hibiki {
namespace {

// Frames gathered before one write: a render of minutes would otherwise make
// thousands of small system calls; a few per second are nothing, and a short
// render touches few pages of the buffer.
constexpr size_t kBufferFrames = 8192;
// libsndfile's scale: 0 the highest bit rate, 1 the lowest.
constexpr double kOpusCompressionLevel = 0.5;

void SetStrings(SNDFILE* file, const TAudioTags& tags) {
  const std::pair<int, const std::string*> fields[] = {
      {SF_STR_TITLE, &tags.Title}, {SF_STR_ARTIST, &tags.Artist},
      {SF_STR_ALBUM, &tags.Album}, {SF_STR_COMMENT, &tags.Comment},
      {SF_STR_DATE, &tags.Year},   {SF_STR_TRACKNUMBER, &tags.Track},
      {SF_STR_GENRE, &tags.Genre},
  };
  for (const auto& [kind, text] : fields) {
    if (!text->empty()) SndFile().sf_set_string(file, kind, text->c_str());
  }
}

class TSndFileWriter final : public IPcmWriter {
 public:
  // closingTags: set once the audio is written (a WAV file's INFO list then
  // follows its data, and the file begins with the plain 44-byte header).
  TSndFileWriter(SNDFILE* file, TAudioFormat format, std::string path, TAudioTags closingTags)
      : file_(file), format_(format), path_(std::move(path)), closingTags_(std::move(closingTags)) {
    buffer_.reserve(2 * kBufferFrames);
  }
  ~TSndFileWriter() override {
    if (file_ != nullptr) SndFile().sf_close(file_);
  }
  TSndFileWriter(const TSndFileWriter&) = delete;
  TSndFileWriter& operator=(const TSndFileWriter&) = delete;

  bool Write(const int16_t* samples, size_t frames) override {
    if (file_ == nullptr) return false;
    buffer_.insert(buffer_.end(), samples, samples + 2 * frames);
    return buffer_.size() < 2 * kBufferFrames || Flush();
  }

  void SetLoudness(const TLoudness& loudness) override { loudness_ = loudness; }

  bool Close() override {
    if (file_ == nullptr) return false;
    bool ok = Flush();
    SetStrings(file_, closingTags_);
    ok = SndFile().sf_close(file_) == 0 && ok;
    file_ = nullptr;
    // WAV's INFO list has no field for the gain. Opus takes the gain to EBU
    // R128's own -23 LUFS (RFC 7845), not ReplayGain's fields.
    if (ok && loudness_ && format_ == TAudioFormat::Flac)
      ok = AddFlacComments(path_, ReplayGainFields(*loudness_));
    if (ok && loudness_ && format_ == TAudioFormat::Opus)
      ok = AddOpusComments(path_, {{"R128_TRACK_GAIN", R128GainText(*loudness_)}});
    return ok;
  }

 private:
  bool Flush() {
    const auto frames = static_cast<sf_count_t>(buffer_.size() / 2);
    const bool ok =
        frames == 0 || SndFile().sf_writef_short(file_, buffer_.data(), frames) == frames;
    buffer_.clear();
    return ok;
  }

  SNDFILE* file_;
  TAudioFormat format_;
  std::string path_;
  TAudioTags closingTags_;
  std::optional<TLoudness> loudness_;
  std::vector<int16_t> buffer_;
};

int SndFormat(TAudioFormat format) {
  switch (format) {
    case TAudioFormat::Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case TAudioFormat::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case TAudioFormat::Opus: return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case TAudioFormat::Mp3: break;
  }
  return 0;
}

}  // namespace

std::unique_ptr<IPcmWriter> OpenSndFileWriter(TAudioFormat format, const std::string& path,
                                              int rate, const TAudioTags& tags,
                                              std::string& reason) {
  if (LoadSndFile() == nullptr) {
    reason = "audio files cannot be written here: " + SndFileLibraryError();
    return nullptr;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SndFormat(format);
  if (info.format == 0 || !FormatTakesRate(format, rate) || SndFile().sf_format_check(&info) == 0) {
    reason =
        std::string(FormatName(format)) + " cannot be written at " + std::to_string(rate) + " Hz";
    return nullptr;
  }
  SNDFILE* file = SndFile().sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    reason = "cannot write " + path + ": " + SndFile().sf_strerror(nullptr);
    return nullptr;
  }
  if (format == TAudioFormat::Opus) {
    // About 260 kbit/s for a dense FM song, 120 for an SPC one: the decoded
    // waveform stays within 0.99 correlation of the render (the default level
    // gave 0.98 for an MDX song).
    double level = kOpusCompressionLevel;
    SndFile().sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  // FLAC and Ogg write their comments before the audio, so they go in first.
  if (format == TAudioFormat::Wav)
    return std::make_unique<TSndFileWriter>(file, format, path, tags);
  SetStrings(file, tags);
  return std::make_unique<TSndFileWriter>(file, format, path, TAudioTags{});
}

}  // namespace hibiki
