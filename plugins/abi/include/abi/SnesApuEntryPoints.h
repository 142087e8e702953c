// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry points of the SNESAPU library (SNES SPC playback) and the layout of
// the state it shares, as the SPC adapter binds and reads them. The library
// includes this header so that the compiler checks its definitions.
//
// Shared state (addresses from GetAPUData): the 1/64000-second counter, the
// 128-byte DSP register block and eight 128-byte voice records.

#include <cstddef>
#include <cstdint>

namespace hibiki::snesapu {

inline constexpr uint32_t kVersion = 0x00020000;  // 2.00
inline constexpr uint32_t kMinVersion = 0x00020000;

inline constexpr int kVoices = 8;
inline constexpr size_t kVoiceRecordSize = 128;
// Offsets inside a voice record.
inline constexpr size_t kVoiceBlock = 12;  // 8-bit: header of the BRR block playing
inline constexpr size_t kVoiceFlags = 13;  // 8-bit: bit 0 = muted
inline constexpr size_t kVoiceVolL = 104;  // signed 32-bit: left volume (register x envelope)
inline constexpr size_t kVoiceVolR = 108;  // signed 32-bit: right volume
inline constexpr size_t kVoiceRate = 112;  // unsigned 32-bit: playback rate in Hz
inline constexpr uint8_t kVoiceMuteBit = 0x01;

// DSP register block.
inline constexpr size_t kDspVoiceStride = 16;
inline constexpr size_t kDspPitch = 2;  // unsigned 16-bit at v x 16 + 2
inline constexpr size_t kDspSrcn = 4;
inline constexpr size_t kDspKon = 0x4C;
inline constexpr size_t kDspEon = 0x4D;
inline constexpr size_t kDspKoff = 0x5C;
inline constexpr size_t kDspEndx = 0x7C;

// SetAPUOpt DSP option bits.
inline constexpr uint32_t kDspOptAnalog = 1u << 0;
inline constexpr uint32_t kDspOptOldBrr = 1u << 1;
inline constexpr uint32_t kDspOptSurround = 1u << 2;
inline constexpr uint32_t kDspOptReverseStereo = 1u << 3;
inline constexpr uint32_t kDspOptNoEcho = 1u << 4;

// EmuAPU length unit.
inline constexpr uint8_t kEmuLengthCycles = 0;
inline constexpr uint8_t kEmuLengthSamples = 1;

inline constexpr size_t kSpcImageSize = 66048;

}  // namespace hibiki::snesapu

extern "C" {
void SNESAPUInfo(uint32_t* version, uint32_t* minVersion, uint32_t* options);
void GetAPUData(uint8_t** ram, uint8_t** extraRam, uint8_t** outPorts, uint32_t** t64Count,
                uint8_t** dspRegs, uint8_t** voices, uint32_t** vmMaxL, uint32_t** vmMaxR);
// Base of the library's work area: address fields inside the voice records are
// relative to it.
uint8_t* GetAPUDataBase(void);
void ResetAPU(uint32_t amp);
void FixAPU(uint16_t pc, uint8_t a, uint8_t y, uint8_t x, uint8_t psw, uint8_t sp);
void LoadSPCFile(const void* image);  // 66048 bytes
void SetAPUOpt(uint32_t mixType, uint32_t channels, uint32_t bits, uint32_t rate,
               uint32_t interpolation, uint32_t dspOptions);
uint32_t SetAPUSmpClk(uint32_t speed);            // 64000 = normal speed
void SetAPULength(uint32_t song, uint32_t fade);  // 1/64000-second units
void SetAPURAM(uint32_t addr, uint8_t value);
void* EmuAPU(void* buffer, uint32_t length, uint8_t type);
void SeekAPU(uint32_t time, uint8_t fast);  // 1/64000-second units
void GetSPCRegs(uint16_t* pc, uint8_t* a, uint8_t* y, uint8_t* x, uint8_t* psw, uint8_t* sp);
void InPort(uint8_t port, uint8_t value);
void InPortW(uint8_t port, uint16_t value);
uint32_t EmuSPC(uint32_t cycles);
uint32_t GetProcInfo(void);
void SetDSPReg(uint8_t reg, uint8_t value);
void SetDSPPitch(uint32_t base);  // 32000 = nominal
void SetDSPAmp(uint32_t amp);
void SetDSPStereo(uint32_t separation);  // 0x10000 = as recorded
void SetDSPEFBCT(int32_t crosstalk);
void* EmuDSP(void* buffer, int32_t frames);
void* PlayWave(void* buffer, int32_t frames);
int32_t UnpackWave(int16_t* out, const void* brr, int32_t blocks, int32_t reset);
int32_t PackWave(void* brr, const int16_t* pcm, int32_t samples, int32_t loop);
float VMax2dB(uint32_t level);
}
