// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry points of the FMP driver library (WinFMP), as the FMP adapter binds
// them by name. A library that implements them includes this header so that the
// compiler checks its definitions against these declarations.
//
// Integers are 32-bit; a Boolean is returned in a 32-bit integer (non-zero =
// true). Positions and lengths are milliseconds (the "2" forms: Timer B ticks).
// Comment buffers take 256 bytes per line (getcomment2: 8193 bytes); file-name
// buffers take 1024 bytes. A null song (data, file name) means the song loaded.
// The work area that fmp_getworks returns lies in one arena of the library: its
// 32-bit pointer fields hold offsets from the arena base (0 = none), and
// fmp_getarenabase returns that base.

#include <cstdint>

namespace hibiki::winfmp {

// Work area (offsets from fmp_getworks).
constexpr int32_t kWorkTempo = 0;  // 8-bit: the tempo in force (Timer B); the player may write it
constexpr int32_t kWorkSongTempo = 60;  // the tempo the song set
constexpr int32_t kWorkRecords = 100;   // part record k at kWorkRecords + kRecordSize * k
constexpr int32_t kRecordSize = 348;
constexpr int32_t kWorkParts = 22;
constexpr int32_t kWorkShownTempo = 7924;  // tempo 0..255 for the display
constexpr int32_t kWorkPlaying = 7960;     // 8-bit: 0 once the song has ended
constexpr int32_t kWorkSize = 8192;

// Part record fields.
constexpr int32_t kPartVolume = 8;
constexpr int32_t kPartVolume2 = 24;  // used instead of the volume when not 0
constexpr int32_t kPartKey = 36;      // note + 3; 97 = none
constexpr int32_t kPartDetune = 48;
constexpr int32_t kPartPitch = 52;  // LFO and portamento on top of the note
constexpr int32_t kPartFreq2 = 184;
constexpr int32_t kPartFreq1 = 188;
constexpr int32_t kPartVoice = 196;
constexpr int32_t kPartSounding = 200;
constexpr int32_t kPartPan = 204;   // bits 6..7: 0x80 left, 0x40 right
constexpr int32_t kPartData = 216;  // 32-bit arena offset of the next song byte; 0 = none
constexpr int32_t kKeyNone = 97;

// Part numbers of the records and the masks: 0-5 FM 1-6, 6 ADPCM, 7-9 FMEX 1-3,
// 10-17 PPZ8 channels 1-8, 18-20 SSG 1-3, 21 ADPCM (as 6), 22 rhythm (mask only).
constexpr int32_t kMaskRhythm = 22;

// Load codes of fmp_load and fmp_load2.
enum LoadCode : int32_t {
  kLoadOk = 0,
  kLoadCannotOpen = 1,
  kLoadNotFmp = 2,
  kLoadPviMissing = 3,
  kLoadPpzMissing = 6,
  kLoadPviBroken = 8,
  kLoadPpzBroken = 11,
  kLoadNoMemory = 99,
};

}  // namespace hibiki::winfmp

extern "C" {
int32_t fmp_getversion(void);           // version x 100
int32_t fmp_getinterfaceversion(void);  // interface version x 100, 7..99
// COM creation is not offered: clears *object and returns a failure code.
int32_t fmp_CoCreateInstance(const void* classId, void* outer, uint32_t context,
                             const void* interfaceId, void** object);
void fmp_init(int32_t flags);            // resets the player; the ADPCM memory is cleared
int32_t fmp_load(const char* fileName);  // load code
int32_t fmp_load2(const uint8_t* data, int32_t size);  // load code (no sample files)
void fmp_start(void);
void fmp_stop(void);
void fmp_getpcmdata(int16_t* buffer, int32_t frames);  // stereo frames
void fmp_maskon(int32_t kind, int32_t part);           // kind 0: part numbers as the records
void fmp_maskoff(int32_t kind, int32_t part);
int32_t fmp_loadrhythmsample(const char* folder);  // Boolean: all six 2608_*.WAV found
// Folders searched for the sample banks a song names, after the song's own
// folder: an array of zero-terminated names ended by an empty name.
void fmp_setpcmdir(const char* const* folders);
void fmp_setpcmrate(int32_t rate);
void fmp_setppzrate(int32_t rate);
void fmp_fadeout(int32_t speed);  // the original speed form: 1..255, larger = faster
void fmp_fadeout2(int32_t durationMs);
void fmp_setfmcalc55k(int32_t on);
void fmp_setppzinterpolation(int32_t on);
void fmp_setadpcmppz8emulate(int32_t on);  // the ADPCM part through PPZ8 (its PVI bank decoded)
// Comment lines: getcomment the first, getcomment2 the whole block (CR LF kept),
// getcomment3 the three lines into three buffers.
void fmp_getcomment(char* buffer, const uint8_t* data, int32_t size);
void fmp_getcomment2(char* buffer, const uint8_t* data, int32_t size);
void fmp_getcomment3(char* const* buffers, const uint8_t* data, int32_t size);
void fmp_fgetcomment(char* buffer, const char* fileName);
void fmp_fgetcomment2(char* buffer, const char* fileName);
void fmp_fgetcomment3(char* const* buffers, const char* fileName);
// The sample banks a song names ("NAME.PVI"; empty when none); index 0 or 1.
void fmp_getdefinedpcmfilename(char* buffer, const uint8_t* data, int32_t size);
void fmp_getdefinedppzfilename(char* buffer, const uint8_t* data, int32_t size, int32_t index);
void fmp_fgetdefinedpcmfilename(char* buffer, const char* fileName);
void fmp_fgetdefinedppzfilename(char* buffer, const char* fileName, int32_t index);
// The files loaded (full paths; empty when none).
void fmp_getmusicfilename(char* buffer);
void fmp_getpcmfilename(char* buffer);
void fmp_getppzfilename(char* buffer, int32_t index);
// Attenuation of the sound groups in steps of 0.375 dB (0..255).
void fmp_setfmvoldown(int32_t value);
void fmp_setssgvoldown(int32_t value);
void fmp_setrhythmvoldown(int32_t value);
void fmp_setadpcmvoldown(int32_t value);
void fmp_setppzvoldown(int32_t value);
int32_t fmp_getfmvoldown(void);
int32_t fmp_getssgvoldown(void);
int32_t fmp_getrhythmvoldown(void);
int32_t fmp_getadpcmvoldown(void);
int32_t fmp_getppzvoldown(void);
void fmp_setpos(int32_t positionMs);
void fmp_setpos2(int32_t ticks);
int32_t fmp_getpos(void);   // ms
int32_t fmp_getpos2(void);  // ticks
// Length to the first loop and the loop's own length: ms (getlength) or ticks
// (getlength2). Boolean: false when the file is no FMP song or never loops or ends.
int32_t fmp_getlength(const char* fileName, int32_t* length, int32_t* loopLength);
int32_t fmp_getlength2(const char* fileName, int32_t* length, int32_t* loopLength);
int32_t fmp_getloopcount(void);  // 255 once the song has ended
// Register-write waits of the real boards: accepted, nothing to wait for here.
void fmp_setfmwait(int32_t wait);
void fmp_setssgwait(int32_t wait);
void fmp_setrhythmwait(int32_t wait);
void fmp_setadpcmwait(int32_t wait);
// The song's sync command (7D): how many were read, and the time (ms) of the last.
int32_t fmp_getsyncscnt(void);
int32_t fmp_getlastsyncexttime(void);
uint8_t* fmp_getworks(void);
uint8_t* fmp_getarenabase(void);
}
