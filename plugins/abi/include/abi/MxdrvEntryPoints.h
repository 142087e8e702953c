// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry points of the mxdrv driver library (MDX playback in the manner of
// MXDRV, sounding through the X68Sound library), as the MXDRVg adapter binds
// them by name. Integers are 32-bit.
//
// The song and its sample bank come as memory buffers with a few header bytes.
// The work areas that MXDRV_GetWork returns lie in one arena of the library:
// their 32-bit pointer fields hold offsets from the arena base (0 = none), and
// MXDRV_GetArenaBase returns that base. Multi-byte fields of the work areas are
// in the machine's own byte order.

#include <cstdint>

extern "C" {
// rate, then 0, 5, 0, the largest MDX and PDX buffers, 0. Returns 0 or an error
// code (kErrorMemory, kErrorX68SoundApi, kErrorX68SoundLoad, or X68Sound's own).
int32_t MXDRV_Start(int32_t rate, int32_t, int32_t, int32_t, int32_t mdxBufferMax,
                    int32_t pdxBufferMax, int32_t);
void MXDRV_End(void);
void MXDRV_GetPCM(int16_t* buffer, int32_t frames);
// Starts a song; a buffer that is not a song leaves the library stopped (ended).
void MXDRV_Play(const uint8_t* mdx, int32_t mdxSize, const uint8_t* pdx, int32_t pdxSize);
// Work area 0 (channel records 0..8), 1 (9..15), 2 (global), 3 (keys), 5 (PCM8
// switch); null for any other number or before MXDRV_Start.
void* MXDRV_GetWork(int32_t area);
// A driver function call: block[0] = function, block[1] = its argument.
void MXDRV(int32_t* block16);
// The length of a song's first pass in milliseconds; the last two arguments
// (loops, fade) are accepted as MXDRV takes them.
int32_t MXDRV_MeasurePlayTime(const uint8_t* mdx, int32_t mdxSize, const uint8_t* pdx,
                              int32_t pdxSize, int32_t loops, int32_t fade);
// Plays the current song on from a time in milliseconds.
void MXDRV_PlayAt(int32_t positionMs, int32_t loops, int32_t fade);
// Output level 0..256 (256 = unity); a negative value only reads it. Returns the
// level before the call.
int32_t MXDRV_TotalVolume(int32_t volume);
uint8_t* MXDRV_GetArenaBase(void);
}

namespace hibiki::mxdrv {
constexpr int32_t kErrorMemory = 1;
constexpr int32_t kErrorX68SoundApi = 9998;
constexpr int32_t kErrorX68SoundLoad = 9999;

constexpr int32_t kFunctionStop = 5;
constexpr int32_t kFunctionFade = 12;

constexpr uint8_t kMdxHeader[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08};
constexpr uint8_t kPdxHeader[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00};

// Channel work record: 9 of them in area 0, 7 in area 1.
constexpr int kChannelRecordSize = 88;
constexpr int kChDataPointer = 0x00;   // 32-bit arena offset of the next song command
constexpr int kChSampleVoice = 0x04;   // 8-bit, channels 8..15
constexpr int kChVoicePointer = 0x08;  // 32-bit arena offset of the voice record
constexpr int kChPortamento = 0x10;    // signed 32-bit, 1/64 semitone x 256
constexpr int kChDetune = 0x14;        // signed 16-bit, 1/64 semitone
constexpr int kChNote = 0x16;          // unsigned 16-bit, note x 64
constexpr int kChPitch = 0x18;         // unsigned 16-bit
constexpr int kChFlags = 0x1A;         // bit 3 = sounding
constexpr int kChPan = 0x1C;           // bits 6..7
constexpr int kChVolume = 0x26;        // 0..15 step, 0x80.. direct attenuation
constexpr int kChPitchLfo = 0x3C;      // signed 32-bit, 1/64 semitone x 256
// Global work record (area 2).
constexpr int kGlClock = 0x00;        // 32-bit, timer-B ticks played
constexpr int kGlTempo = 0x34;        // 8-bit timer-B value
constexpr int kGlEnded = 0x39;        // 8-bit, 1 = the song has ended
constexpr int kGlChannelMask = 0x42;  // 16-bit, bit c = channel c muted (written by the player)
constexpr int kGlVoiceTable = 0x78;   // 32-bit arena offset of the voice table
constexpr int kGlLoops = 0x9A;        // unsigned 16-bit
constexpr int kGlPlayTime = 0xA4;     // 32-bit, units of 1024 / 4000 ms
constexpr int kGlobalSize = 0x100;
// Key work record (area 3): held keys that change the tempo.
constexpr int kKeySlower = 0;
constexpr int kKeyFaster = 1;
constexpr int kKeySmallStep = 2;
constexpr int kKeyLargeStep = 3;
// Signed 32-bit at byte 4: the program's exact tempo offset (abi/TempoOffset.h),
// written beside the keys; 0 leaves the speed to the held keys alone (a small
// step stands for the offset 16, a large one for 64).
constexpr int kKeyTempoOffset = 4;
constexpr int kKeySmallStepOffset = 16;
constexpr int kKeyLargeStepOffset = 64;
// PCM8 switch (area 5): byte 0 = 1 plays the PCM8 channels 9..15.
}  // namespace hibiki::mxdrv
