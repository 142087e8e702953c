// SPDX-License-Identifier: GPL-3.0-or-later
#include "ym2608/Ym2608.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "AdpcmB.h"
#include "OpnFm.h"
#include "Rhythm.h"
#include "Ssg.h"

namespace hibiki::chips {
namespace {

// Turns register writes into sound by handing each address to one of four parts (FM, SSG, rhythm,
// ADPCM) or to the timers, and mixes the parts into clipped 16-bit stereo. Events from the ADPCM
// part and the timers all pass through Raise, which applies the flag mask before they reach the
// status that the two status reads show. Render works in passes of at most this many frames and
// advances the timers after each pass. In CSM mode it also ends a pass where timer A overflows, so
// that the key-on falls on a pass boundary.
constexpr size_t kBlockFrames = opna::OpnFm::kBlockFrames;

// Converts decibels to a Q12 factor, rounded to nearest: 0 dB gives 4096, and -6 dB gives 4096 ·
// 0.5012 = 2053.
int32_t GainOf(double db) {
  return static_cast<int32_t>(std::lround(4096.0 * std::pow(10.0, db / 20.0)));
}

std::string Upper(std::string s) {
  // toupper is undefined for negative values other than EOF, so a char above 0x7F has to pass
  // through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The stereo sum of the parts (the SSG mono on both sides), clipped to 16 bits.
void MixParts(const int32_t* fm, const int32_t* ssg, const int32_t* rhythm, const int32_t* adpcm,
              size_t frames, int16_t* stereo) {
  // Both loops share i: the vector loop takes groups of four frames and the scalar loop the rest.
  // Of 10 frames, 0-7 go through SSE2 and 8-9 one by one.
  size_t i = 0;
#if defined(__SSE2__)
  // Unaligned loads, because the callers' buffers promise no 16-byte alignment.
  auto load = [](const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  for (; i + 4 <= frames; i += 4) {
    const __m128i s = load(ssg + i);
    const size_t k = 2 * i;
    // Unpacking s with itself turns s0 s1 s2 s3 into s0 s0 s1 s1, which lines the mono SSG up with
    // the left/right pairs of the first two frames. The high half does the same for the other two.
    const __m128i low = _mm_add_epi32(_mm_add_epi32(load(fm + k), load(rhythm + k)),
                                      _mm_add_epi32(load(adpcm + k), _mm_unpacklo_epi32(s, s)));
    const __m128i high =
        _mm_add_epi32(_mm_add_epi32(load(fm + k + 4), load(rhythm + k + 4)),
                      _mm_add_epi32(load(adpcm + k + 4), _mm_unpackhi_epi32(s, s)));
    // packs clips each sum to -32768..32767.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(stereo + k), _mm_packs_epi32(low, high));
  }
#endif
  for (; i < frames; ++i)
    for (size_t side = 0; side < 2; ++side) {
      const size_t k = 2 * i + side;
      stereo[k] =
          static_cast<int16_t>(std::clamp(fm[k] + ssg[i] + rhythm[k] + adpcm[k], -32768, 32767));
    }
}

}  // namespace

// A clock below 144 would make the integer division give a sample rate of 0, so kPc98Clock takes
// its place. The rhythm part is built with the finished sample rate, so clock_ and sampleRate_
// have to be initialised before it.
Ym2608::Ym2608(uint32_t clockHz)
    : clock_(clockHz < 144 ? kPc98Clock : clockHz),
      sampleRate_(clock_ / 144),
      fm_(std::make_unique<opna::OpnFm>()),
      ssg_(std::make_unique<opna::Ssg>()),
      rhythm_(std::make_unique<opna::Rhythm>(sampleRate_)),
      adpcm_(std::make_unique<opna::AdpcmB>()) {
  Reset();
}

// Destroying the unique_ptr members needs the complete part types, which are included here.
Ym2608::~Ym2608() = default;
// The parts move with their pointers, so a moved-from chip holds null parts and may only be
// assigned to or destroyed.
Ym2608::Ym2608(Ym2608&&) noexcept = default;
Ym2608& Ym2608::operator=(Ym2608&&) noexcept = default;

// Puts the parts, timers, flags and filter state back to the start. The part gains are settings of
// the host and stay as they were.
void Ym2608::Reset() {
  fm_->Reset();
  fm_->SetSixChannels(false);  // OPN-compatible until register 0x29 enables channels 4-6
  ssg_->Reset();
  rhythm_->Reset();
  adpcm_->Reset();
  timers_.Reset();
  status_ = 0;
  flagMask_ = 0;
  csmPulse_ = false;
  ssgDcIn_ = 0;
  ssgDcOut_ = 0;
}

// A masked flag is dropped, not kept for later, so lifting the mask does not bring it back. With
// mask 0x02, raising 0x03 sets only 0x01.
void Ym2608::Raise(uint8_t flags) { status_ |= static_cast<uint8_t>(flags & ~flagMask_ & 0x1F); }

// Bit 8 of the address picks the bank and the low byte the register. Higher bits are ignored, so
// 0x310 acts like 0x110.
void Ym2608::Write(uint16_t address, uint8_t value) {
  const int bank = (address >> 8) & 1;
  const auto reg = static_cast<uint8_t>(address);
  if (bank == 1) {
    if (reg < 0x10) {
      // An ADPCM register write can produce events at once, so its result goes through the mask
      // like those from rendering.
      Raise(adpcm_->Write(reg, value));
    } else if (reg == 0x10) {
      // Bit 7 makes this a flag reset that leaves the mask alone. Otherwise the low five bits
      // become the new mask, and the line after the branches also clears flags that were already
      // up and are now masked.
      if (value & 0x80)
        status_ = 0;
      else
        flagMask_ = value & 0x1F;
      status_ &= static_cast<uint8_t>(~flagMask_);
    } else if (reg >= 0x30) {
      // Bank 1 registers 0x11-0x2F match no branch above and are ignored.
      fm_->WriteChannelRegister(1, reg, value);
    }
    return;
  }
  if (reg < 0x10) {
    ssg_->Write(reg, value);
  } else if (reg < 0x20) {
    rhythm_->Write(reg, value);
  } else if (reg >= 0x30) {
    fm_->WriteChannelRegister(0, reg, value);
  } else {
    switch (reg) {
      case 0x22: fm_->WriteLfo(value); break;
      case 0x24: timers_.SetAHigh(value); break;
      case 0x25: timers_.SetALow(value); break;
      case 0x26: timers_.SetB(value); break;
      case 0x27: WriteTimerControl(value); break;
      case 0x28: fm_->WriteKey(value); break;
      case 0x29: fm_->SetSixChannels((value & 0x80) != 0); break;
      default: break;  // prescaler (0x2D-0x2F) and test registers
    }
  }
}

// Only the SSG registers and the ADPCM data port read back; other addresses give 0. Reading 0x108
// is not passive: it steps to the next memory byte and may raise flags.
uint8_t Ym2608::Read(uint16_t address) {
  if (address < 0x10) return ssg_->Read(static_cast<uint8_t>(address));
  if (address == 0x108) {
    uint8_t events = 0;
    const uint8_t value = adpcm_->ReadData(&events);
    Raise(events);
    return value;
  }
  return 0;
}

uint8_t Ym2608::ReadStatus() const { return status_ & (kTimerA | kTimerB); }

// The busy bit is taken from the ADPCM part at the time of the call and never stored in status_,
// so neither the mask nor a flag reset affects it.
uint8_t Ym2608::ReadExtendedStatus() const {
  return static_cast<uint8_t>(status_ | (adpcm_->Playing() ? kAdpcmBusy : 0));
}

uint32_t Ym2608::SamplesUntilOverflow(int timer) const {
  return timers_.SamplesUntilOverflow(timer);
}

// Register 0x27 serves two parts: its top two bits are the channel 3 mode, and the timers take the
// whole value and return the flags it resets.
void Ym2608::WriteTimerControl(uint8_t value) {
  fm_->SetChannel3Mode(static_cast<uint8_t>(value >> 6));
  status_ &= static_cast<uint8_t>(~timers_.WriteControl(value));
}

// The parts are rendered before the timers advance, so a timer flag shows only once the samples
// leading up to it are out. Zero frames change nothing.
void Ym2608::Render(int16_t* stereo, size_t frames) {
  int32_t fmMix[2 * kBlockFrames];
  int32_t pcmMix[2 * kBlockFrames];
  int32_t ssgOut[kBlockFrames];
  while (frames > 0) {
    if (csmPulse_) {
      csmPulse_ = false;
      fm_->CsmKeyOff();
    }
    size_t n = std::min(frames, kBlockFrames);
    // Ends the pass at timer A's overflow: with 4 samples to go, n becomes 4. Without this the
    // key-on could come almost a whole block late. A result of 0 is skipped, since n = 0 would
    // keep the outer loop from ever finishing.
    if (fm_->Csm() && timers_.SamplesUntilOverflow(0))
      n = std::min<size_t>(n, timers_.SamplesUntilOverflow(0));
    std::fill_n(fmMix, 2 * n, 0);
    std::fill_n(pcmMix, 2 * n, 0);
    fm_->Render(fmMix, n);
    // ssgOut is not cleared beforehand, unlike the other buffers, so this call has to write all n
    // samples.
    ssg_->Render(ssgOut, n);
    rhythm_->Render(pcmMix, n);
    int32_t adpcmMix[2 * kBlockFrames];
    std::fill_n(adpcmMix, 2 * n, 0);
    Raise(adpcm_->Render(adpcmMix, n));
    // A one-pole high-pass at about 2 Hz stands for the board's output coupling of the SSG.
    // Its state keeps 16 fraction bits: cut to whole samples, every step's rounding
    // down would add up to an offset of some -1600 (0.5 / (1 - pole)).
    for (size_t i = 0; i < n; ++i) {
      // Each output is the input's change plus 32758/32768 of the last output. A step from 0 to
      // 1000 comes out as 1000 and then, while the input holds still, fades with a time constant
      // of about 3277 samples.
      const int32_t in = ssgOut[i];
      ssgDcOut_ = (static_cast<int64_t>(in - ssgDcIn_) << 16) + ((ssgDcOut_ * 32758) >> 15);
      ssgDcIn_ = in;
      // Adding half a unit (32768) before the shift rounds to nearest. Only the output is rounded;
      // the state keeps its fraction.
      ssgOut[i] = static_cast<int32_t>((ssgDcOut_ + 32768) >> 16);
    }
    if (fmGain_ == 4096 && ssgGain_ == 4096 && rhythmGain_ == 4096 && adpcmGain_ == 4096) {
      // At 0 dB (Q12 4096) every part goes in as it is.
      MixParts(fmMix, ssgOut, pcmMix, adpcmMix, n, stereo);
    } else {
      // The product has to fit in 32 bits, which at gain 4096 means a sample below 524288 in size.
      // The shift rounds down, so -1 at half gain stays -1.
      auto level = [](int32_t v, int32_t gain) { return (v * gain) >> 12; };
      for (size_t i = 0; i < n; ++i) {
        const int32_t ssg = level(ssgOut[i], ssgGain_);
        for (size_t side = 0; side < 2; ++side) {
          const size_t k = 2 * i + side;
          // The parts are summed in 32 bits and clipped once, so loud parts that cancel each other
          // are not distorted on the way.
          const int32_t sum = level(fmMix[k], fmGain_) + ssg + level(pcmMix[k], rhythmGain_) +
                              level(adpcmMix[k], adpcmGain_);
          stereo[k] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        }
      }
    }
    bool aOverflowed = false;
    // The overflow is reported apart from the flags, so a masked timer A flag does not stop the
    // CSM key-on.
    Raise(timers_.Advance(static_cast<uint32_t>(n), &aOverflowed));
    if (aOverflowed && fm_->Csm()) {  // composite sine mode: channel 3 keyed on for one sample
      fm_->CsmKeyOn();
      csmPulse_ = true;
    }
    stereo += 2 * n;
    frames -= n;
  }
}

// The index is also the drum's bit in key register 0x10 and its offset from level register 0x18. A
// number out of range gives an empty string.
const char* Ym2608::RhythmFileName(int drum) {
  static constexpr const char* kNames[kRhythmDrums] = {
      "2608_BD.WAV", "2608_SD.WAV", "2608_TOP.WAV", "2608_HH.WAV", "2608_TOM.WAV", "2608_RIM.WAV"};
  return drum >= 0 && drum < kRhythmDrums ? kNames[drum] : "";
}

bool Ym2608::HasRhythmSound(int drum) const {
  return drum >= 0 && drum < kRhythmDrums && rhythm_->HasSound(drum);
}

// The file is parsed before anything is stored, so a refused one leaves the drum's earlier sound
// in place. `error` must not be null.
bool Ym2608::SetRhythmSound(int drum, std::span<const uint8_t> wavBytes, std::string* error) {
  if (drum < 0 || drum >= kRhythmDrums) {
    *error = "no such drum";
    return false;
  }
  opna::WavSound sound;
  if (!opna::ParseWav(wavBytes, &sound, error)) return false;
  rhythm_->SetSound(drum, std::move(sound));
  return true;
}

// Lists the folder once and then handles each drum on its own, so one bad file does not stop the
// others. Every drum either adds to `loaded` or leaves exactly one message.
Ym2608::RhythmReport Ym2608::LoadRhythmSounds(const std::filesystem::path& folder) {
  RhythmReport report;
  // Upper-cased file name -> path, so that any letter case is found.
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  std::error_code ec;
  // The error_code forms report a missing or unreadable folder without throwing. The list then
  // stays empty and every drum is reported as not found.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    files.emplace_back(Upper(it->path().filename().string()), it->path());
  // The returned pointer points into `files`, which must not change while it is in use. The first
  // match wins if two names differ only in case.
  auto find = [&](const std::string& name) -> const std::filesystem::path* {
    for (const auto& [upper, path] : files)
      if (upper == name) return &path;
    return nullptr;
  };
  for (int drum = 0; drum < kRhythmDrums; ++drum) {
    const std::string name = RhythmFileName(drum);
    const std::filesystem::path* path = find(name);
    // The last drum may also come under this second name. Messages still use the first one.
    if (!path && drum == 5) path = find("2608_RYM.WAV");
    if (!path) {
      report.messages.push_back(name + ": not found");
      continue;
    }
    std::ifstream in(*path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::string error;
    // A failed open sets failbit alone, which leaves both good and eof false. An empty file gets
    // past this test and is refused by the parser.
    if (!in.good() && !in.eof()) {
      report.messages.push_back(name + ": cannot be read");
    } else if (!SetRhythmSound(drum, bytes, &error)) {
      report.messages.push_back(name + ": " + error);
    } else {
      ++report.loaded;
    }
  }
  return report;
}

bool Ym2608::LoadAdpcmMemory(uint32_t byteAddress, std::span<const uint8_t> bytes) {
  // The size is compared with the room left, because address + size could wrap around. The first
  // test keeps that subtraction from going below zero. An empty load right at the end of memory is
  // accepted.
  if (byteAddress > kAdpcmMemoryBytes || bytes.size() > kAdpcmMemoryBytes - byteAddress)
    return false;
  std::copy(bytes.begin(), bytes.end(), adpcm_->Memory().begin() + byteAddress);
  return true;
}

std::span<const uint8_t> Ym2608::AdpcmMemory() const {
  // A unique_ptr hands out a non-const object even in a const method, so this reference is what
  // selects the const form of Memory.
  const opna::AdpcmB& adpcm = *adpcm_;
  return adpcm.Memory();
}

void Ym2608::SetSsgClockDivider(int divider) { ssg_->SetClockDivider(divider); }

void Ym2608::SetAdpcmInterpolation(pcm::Interpolation mode) { adpcm_->SetInterpolation(mode); }

// Converts the levels once, so that Render needs integer arithmetic only. With all four at 0 dB it
// takes the direct mixing path.
void Ym2608::SetPartLevels(const PartLevels& levels) {
  fmGain_ = GainOf(levels.fmDb);
  ssgGain_ = GainOf(levels.ssgDb);
  rhythmGain_ = GainOf(levels.rhythmDb);
  adpcmGain_ = GainOf(levels.adpcmDb);
}

}  // namespace hibiki::chips
