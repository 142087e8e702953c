// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry points of the PMD driver library (PMDWin), as the PMD adapter binds
// them by name. A library that implements them includes this header so that the
// compiler checks its definitions against these declarations.
//
// Integers are 32-bit; a Boolean is returned in a 32-bit integer (non-zero =
// true). Text buffers passed in receive at most 1024 bytes plus the closing zero.
// The work area that getopenwork returns lies in one arena of the library: its
// 32-bit pointer fields hold offsets from the arena base (0 = none), and
// getarenabase returns that base.

#include <cstdint>

extern "C" {
int32_t getversion(void);           // version x 100
int32_t getinterfaceversion(void);  // interface version x 100, 21..199
// COM creation is not offered: clears *object and returns a failure code.
int32_t pmd_CoCreateInstance(const void* classId, void* outer, uint32_t context,
                             const void* interfaceId, void** object);
int32_t pmdwininit(const char* rhythmFolder);  // Boolean; null or "" keeps the rhythm sounds
int32_t loadrhythmsample(const char* folder);  // Boolean: all six sounds found
// Folders searched for the sample files a song names, after the song's own
// folder: an array of zero-terminated names ended by an empty name.
int32_t setpcmdir(const char* const* folders);  // Boolean
void setpcmrate(int32_t rate);
void setppzrate(int32_t rate);
void setppsuse(int32_t use);
void setrhythmwithssgeffect(int32_t use);
void setpmd86pcmmode(int32_t mode);
int32_t getpmd86pcmmode(void);
int32_t music_load(const char* fileName);                // load code
int32_t music_load2(const uint8_t* data, int32_t size);  // load code (no sample files)
void music_start(void);
void music_stop(void);
void fadeout(int32_t speed);  // the song's own fade speed (level steps per tick)
void fadeout2(int32_t durationMs);
void getpcmdata(int16_t* buffer, int32_t frames);  // stereo frames
void setfmcalc55k(int32_t on);
void setppsinterpolation(int32_t on);
void setp86interpolation(int32_t on);
void setppzinterpolation(int32_t on);
// Song strings by index: -2 PPZ files, -1 PPS file, 0 PCM file, 1 title,
// 2 composer, 3 arranger, 4.. memo lines. getmemo2 counts the memo lines only
// (1 = the first memo line). getmemo2 and getmemo3 leave out escape sequences.
char* getmemo(char* dest, const uint8_t* data, int32_t size, int32_t index);
char* getmemo2(char* dest, const uint8_t* data, int32_t size, int32_t index);
char* getmemo3(char* dest, const uint8_t* data, int32_t size, int32_t index);
// The same from a file; a null file name reads the song loaded.
int32_t fgetmemo(char* dest, const char* fileName, int32_t index);   // Boolean
int32_t fgetmemo2(char* dest, const char* fileName, int32_t index);  // Boolean
int32_t fgetmemo3(char* dest, const char* fileName, int32_t index);  // Boolean
char* getmusicfilename(char* dest);
char* getpcmfilename(char* dest);
char* getppcfilename(char* dest);
char* getppsfilename(char* dest);
char* getp86filename(char* dest);
char* getppzfilename(char* dest, int32_t bank);
int32_t ppc_load(const char* fileName);                // load code
int32_t pps_load(const char* fileName);                // load code
int32_t p86_load(const char* fileName);                // load code
int32_t ppz_load(const char* fileName, int32_t bank);  // load code
int32_t maskon(int32_t part);                          // Boolean
int32_t maskoff(int32_t part);                         // Boolean
void setfmvoldown(int32_t value);
void setssgvoldown(int32_t value);
void setrhythmvoldown(int32_t value);
void setadpcmvoldown(int32_t value);
void setppzvoldown(int32_t value);
int32_t getfmvoldown(void);
int32_t getfmvoldown2(void);
int32_t getssgvoldown(void);
int32_t getssgvoldown2(void);
int32_t getrhythmvoldown(void);
int32_t getrhythmvoldown2(void);
int32_t getadpcmvoldown(void);
int32_t getadpcmvoldown2(void);
int32_t getppzvoldown(void);
int32_t getppzvoldown2(void);
void setpos(int32_t positionMs);
void setpos2(int32_t ticks);
int32_t getpos(void);   // milliseconds
int32_t getpos2(void);  // ticks
// Length until the first loop and the loop's own length: in ms (getlength) or
// ticks (getlength2). Boolean.
int32_t getlength(const char* fileName, int32_t* length, int32_t* loopLength);
int32_t getlength2(const char* fileName, int32_t* length, int32_t* loopLength);
int32_t getloopcount(void);
void setfmwait(int32_t wait);
void setssgwait(int32_t wait);
void setrhythmwait(int32_t wait);
void setadpcmwait(int32_t wait);
void* getopenwork(void);
void* getpartwork(int32_t part);
uint8_t* getarenabase(void);
}

namespace hibiki::pmdwin {
// Offsets inside the work area and the part records.
constexpr int kWorkPartTable = 0;  // 21 x 32-bit arena offsets of part records
constexpr int kWorkTempo = 156;
constexpr int kWorkSongTempo = 168;
constexpr int kWorkPlaying = 240;
constexpr int kWorkParts = 21;
constexpr int kPartData = 0;
constexpr int kPartLength = 8;
constexpr int kPartDetune = 20;
constexpr int kPartPitch = 28;
constexpr int kPartVolume = 40;
constexpr int kPartVolume2 = 84;
constexpr int kPartPan = 156;
constexpr int kPartVoice = 164;
constexpr int kPartNote = 304;
}  // namespace hibiki::pmdwin
