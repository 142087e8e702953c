// SPDX-License-Identifier: GPL-3.0-or-later
// The SNESAPU entry points over one process-wide ApuSession.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "ApuSession.h"
#include "abi/SnesApuEntryPoints.h"

#define SNESAPU_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using hibiki::snesapu::ApuSession;

// Built on first use and never replaced, so the addresses GetAPUData hands out stay valid until
// the process ends.
ApuSession& Session() {
  // The library has exactly one audio unit, like the hardware.
  static const std::unique_ptr<ApuSession> session = std::make_unique<ApuSession>();
  return *session;
}

// Filter history of UnpackWave between calls.
int g_unpackPrev1 = 0;
int g_unpackPrev2 = 0;

// Build options reported by SNESAPUInfo: SPC700 byte, DSP byte, APU byte and the
// clock divisor in the top byte.
constexpr uint32_t kSpcOptions = (1u << 1) | (1u << 4);  // half carry; IPL region writes reach RAM
constexpr uint32_t kDspOptions = (1u << 1) | (1u << 2);  // voice metering; chip's gaussian curve
constexpr uint32_t kApuOptions = (1u << 1);              // DSP integrated with the SPC700
constexpr uint32_t kClockDivisor = 24;                   // 24.576 MHz / 24 = 1.024 MHz

}  // namespace

SNESAPU_EXPORT void SNESAPUInfo(uint32_t* version, uint32_t* minVersion, uint32_t* options) {
  if (version) *version = hibiki::snesapu::kVersion;
  if (minVersion) *minVersion = hibiki::snesapu::kMinVersion;
  // The shifts bind tighter than the bitwise or, so the result is 0x18020612: divisor 0x18, APU
  // 0x02, DSP 0x06, SPC700 0x12.
  if (options) *options = kSpcOptions | kDspOptions << 8 | kApuOptions << 16 | kClockDivisor << 24;
}

SNESAPU_EXPORT void GetAPUData(uint8_t** ram, uint8_t** extraRam, uint8_t** outPorts,
                               uint32_t** t64Count, uint8_t** dspRegs, uint8_t** voices,
                               uint32_t** vmMaxL, uint32_t** vmMaxR) {
  auto& area = Session().Area();
  if (ram) *ram = area.apu.Ram();
  // The top 64 bytes of the 64 KiB RAM, in the same array that ram points to.
  if (extraRam) *extraRam = area.apu.Ram() + 0xFFC0;
  if (outPorts) *outPorts = area.outPorts.data();
  if (t64Count) *t64Count = &area.t64Count;
  if (dspRegs) *dspRegs = area.apu.GetDsp().Registers();
  if (voices) *voices = reinterpret_cast<uint8_t*>(area.voices.data());
  if (vmMaxL) *vmMaxL = &area.vmMaxL;
  if (vmMaxR) *vmMaxR = &area.vmMaxR;
}

SNESAPU_EXPORT uint8_t* GetAPUDataBase(void) {
  return reinterpret_cast<uint8_t*>(&Session().Area());
}

// Clears the play length too, so SetAPULength has to come after it; the mute flags stay.
SNESAPU_EXPORT void ResetAPU(uint32_t amp) { Session().Reset(amp); }

SNESAPU_EXPORT void FixAPU(uint16_t pc, uint8_t a, uint8_t y, uint8_t x, uint8_t psw, uint8_t sp) {
  hibiki::spc::Apu::CpuRegs r;
  r.pc = pc;
  r.a = a;
  r.x = x;
  r.y = y;
  r.psw = psw;
  r.sp = sp;
  Session().Area().apu.SetRegisters(r);
}

// No size is passed, so the image must hold at least kSpcImageSize bytes. The time counter
// restarts at 0, but a play length set before stays in force.
SNESAPU_EXPORT void LoadSPCFile(const void* image) {
  if (image) Session().Load(static_cast<const uint8_t*>(image));
}

SNESAPU_EXPORT void SetAPUOpt(uint32_t /*mixType*/, uint32_t channels, uint32_t /*bits*/,
                              uint32_t rate, uint32_t interpolation, uint32_t dspOptions) {
  // Output is always 16-bit.
  Session().SetOptions(channels, rate, interpolation, dspOptions);
}

SNESAPU_EXPORT uint32_t SetAPUSmpClk(uint32_t speed) { return Session().SetSampleClock(speed); }

// Both count 1/64000 s, and both 0 mean no end. With song 3840000 and fade 640000 the gain is full
// up to 60 s, half at 65 s and zero from 70 s.
SNESAPU_EXPORT void SetAPULength(uint32_t song, uint32_t fade) { Session().SetLength(song, fade); }

SNESAPU_EXPORT void SetAPURAM(uint32_t addr, uint8_t value) {
  Session().Area().apu.Ram()[addr & 0xFFFF] = value;
}

// The buffer needs 4 bytes a frame in stereo, 2 in mono; the result points just past the last
// frame written.
SNESAPU_EXPORT void* EmuAPU(void* buffer, uint32_t length, uint8_t type) {
  if (buffer == nullptr) return buffer;
  uint32_t frames = length;
  if (type == hibiki::snesapu::kEmuLengthCycles)
    frames = length / 32;  // CPU cycles to 32 kHz samples
  return Session().Render(static_cast<uint8_t*>(buffer), frames);
}

// The time is absolute and only reached forwards: going back needs a fresh load, which sets the
// counter to 0.
SNESAPU_EXPORT void SeekAPU(uint32_t time, uint8_t /*fast*/) { Session().Seek(time); }

SNESAPU_EXPORT void GetSPCRegs(uint16_t* pc, uint8_t* a, uint8_t* y, uint8_t* x, uint8_t* psw,
                               uint8_t* sp) {
  const auto r = Session().Area().apu.Registers();
  if (pc) *pc = r.pc;
  if (a) *a = r.a;
  if (y) *y = r.y;
  if (x) *x = r.x;
  if (psw) *psw = r.psw;
  if (sp) *sp = r.sp;
}

SNESAPU_EXPORT void InPort(uint8_t port, uint8_t value) {
  Session().Area().apu.WriteInputPort(port & 3, value);
}

// The port after 3 is 0: 0x1234 at port 3 puts 0x34 in port 3 and 0x12 in port 0.
SNESAPU_EXPORT void InPortW(uint8_t port, uint16_t value) {
  Session().Area().apu.WriteInputPort(port & 3, static_cast<uint8_t>(value));
  Session().Area().apu.WriteInputPort((port + 1) & 3, static_cast<uint8_t>(value >> 8));
}

SNESAPU_EXPORT uint32_t EmuSPC(uint32_t cycles) { return Session().RunCpuCycles(cycles); }

SNESAPU_EXPORT uint32_t GetProcInfo(void) { return 0; }  // no processor-specific paths

SNESAPU_EXPORT void SetDSPReg(uint8_t reg, uint8_t value) {
  Session().Area().apu.GetDsp().Write(reg & 0x7F, value);
}

SNESAPU_EXPORT void SetDSPPitch(uint32_t base) { Session().SetDspPitch(base); }

SNESAPU_EXPORT void SetDSPAmp(uint32_t amp) { Session().SetAmp(amp); }

// 0x10000 changes nothing and 0 gives mono; at 0x8000 the pair 1000, 200 becomes 800, 400.
SNESAPU_EXPORT void SetDSPStereo(uint32_t separation) { Session().SetStereo(separation); }

SNESAPU_EXPORT void SetDSPEFBCT(int32_t /*crosstalk*/) {}  // echo feedback is not cross-fed

// Output is stereo whatever SetAPUOpt chose, and amplification, length and time counter play no
// part.
SNESAPU_EXPORT void* EmuDSP(void* buffer, int32_t frames) {
  if (buffer == nullptr || frames <= 0) return buffer;
  return Session().RenderDspOnly(static_cast<uint8_t*>(buffer), frames);
}

SNESAPU_EXPORT void* PlayWave(void* buffer, int32_t frames) {
  // Plays the DSP on its own, as EmuDSP.
  return EmuDSP(buffer, frames);
}

SNESAPU_EXPORT int32_t UnpackWave(int16_t* out, const void* brr, int32_t blocks, int32_t reset) {
  if (out == nullptr || brr == nullptr || blocks <= 0) return 0;
  if (reset) g_unpackPrev1 = g_unpackPrev2 = 0;
  const auto* p = static_cast<const uint8_t*>(brr);
  for (int32_t b = 0; b < blocks; ++b) {
    hibiki::spc::Dsp::DecodeBrrBlock(p + b * 9, out + b * 16, g_unpackPrev1, g_unpackPrev2);
    // Tested after decoding, so the end block's own samples count: an end in the third block
    // returns 48.
    if (p[b * 9] & 1) return (b + 1) * 16;  // end block
  }
  return blocks * 16;
}

SNESAPU_EXPORT int32_t PackWave(void* brr, const int16_t* pcm, int32_t samples, int32_t loop) {
  // Plain encoder: filter 0 with the smallest shift that holds each block.
  if (brr == nullptr || pcm == nullptr || samples <= 0) return 0;
  auto* out = static_cast<uint8_t*>(brr);
  // Rounds up, and brr needs 9 bytes a block: 17 samples take 2 blocks, 18 bytes, with 15 zero
  // samples as filling.
  const int32_t blocks = (samples + 15) / 16;
  for (int32_t b = 0; b < blocks; ++b) {
    int s[16];
    int peak = 0;
    for (int i = 0; i < 16; ++i) {
      const int32_t idx = b * 16 + i;
      s[i] = idx < samples ? pcm[idx] >> 1 : 0;  // 15-bit range
      peak = std::max(peak, std::abs(s[i]));
    }
    // The largest positive nibble, 7, decodes to (7 << shift) >> 1. A peak of 1000 passes shift 8
    // (896) and stops at 9 (1792). At the limit of 12 even 16383 still gives nibble 7.
    int shift = 0;
    while (shift < 12 && ((7 << shift) >> 1) < peak) ++shift;
    uint8_t* blk = out + b * 9;
    // Only the last block carries the end bit, joined by the loop bit when loop is set.
    blk[0] = static_cast<uint8_t>(shift << 4 | (b == blocks - 1 ? (loop ? 3 : 1) : 0));
    for (int i = 0; i < 16; i += 2) {
      // Inverts the decoder's scaling, rounding down: at shift 9, 1000 gives 3 and -1000 gives -4,
      // which the mask stores as 12.
      auto nib = [&](int v) {
        const int q = shift == 0 ? v * 2 : ((v * 2) >> shift);
        return std::clamp(q, -8, 7) & 15;
      };
      blk[1 + i / 2] = static_cast<uint8_t>(nib(s[i]) << 4 | nib(s[i + 1]));
    }
  }
  return blocks * 9;
}

// Full scale 32768 is 0 dB and 16384 about -6. Level 0 has no logarithm; its -96 lies below level
// 1, about -90.3.
SNESAPU_EXPORT float VMax2dB(uint32_t level) {
  if (level == 0) return -96.0f;
  return static_cast<float>(20.0 * std::log10(static_cast<double>(level) / 32768.0));
}
