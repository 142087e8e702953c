// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry points of the X68Sound sound generator library: the X68000's YM2151
// (OPM) and the PCM8 sample voices over its MSM6258 ADPCM, as the mxdrv library
// binds them by name. Integers are 32-bit. Output is 62500 Hz stereo.

#include <cstdint>

extern "C" {
// 0, or one of the x68sound error codes below.
int32_t X68Sound_Start(int32_t rate);
void X68Sound_Free(void);
void X68Sound_Reset(void);
// The OPM's address and data ports: a register number, then its value.
void X68Sound_OpmReg(int32_t reg);
void X68Sound_OpmPoke(int32_t value);
// OPM frames, interleaved left and right.
void X68Sound_OpmGetPcm(int16_t* buffer, int32_t frames);
// Starts sample voice 0..7. data stays the caller's and must outlive the note.
// format 0 ADPCM, 1 16-bit PCM, 2 8-bit PCM; rate 0..4 = 3.9 .. 15.6 kHz;
// volume 0..15 (8 = plain level); pan 0 off, 1 left, 2 right, 3 both.
void X68Sound_Pcm8_Out(int32_t voice, const uint8_t* data, int32_t bytes, int32_t format,
                       int32_t rate, int32_t volume, int32_t pan);
void X68Sound_Pcm8_Abort(int32_t voice);
void X68Sound_Pcm8_SetVolume(int32_t voice, int32_t volume);
void X68Sound_Pcm8_SetPan(int32_t voice, int32_t pan);
// Adds the sample voices' frames to an accumulator of interleaved left and right.
void X68Sound_Pcm8_Mix(int32_t* accumulator, int32_t frames);
// 0 silent, 1 nearest, 2 linear resampling of the sample voices.
void X68Sound_SetPcmInterpolation(int32_t mode);
}

namespace hibiki::x68sound {
constexpr int32_t kNativeRate = 62500;
constexpr int32_t kErrorMemory = 10097;
constexpr int32_t kErrorTimer = 10098;
constexpr int32_t kErrorPcmOutput = 10099;
}  // namespace hibiki::x68sound
