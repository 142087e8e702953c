// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry points of the Kagura driver library (MDX playback), as the adapter
// binds them by name. A library that implements them includes this header so
// that the compiler checks its definitions against these declarations.
// Integers are 32-bit; a Boolean is returned in a 32-bit integer of which only
// the low byte counts (non-zero = true).

#include <cstdint>

extern "C" {
int32_t Kagura_GetVersion(void);                        // version x 100; 11 = 0.11
int32_t Kagura_Init(int32_t rate, int32_t safeTimeMs);  // Boolean
void Kagura_OPMEmuStopDisable(void);                    // bound, never called
void Kagura_FreeMemory(void);                           // optional
void Kagura_GetPCM(int16_t* buffer, int32_t frames, double volume);
int32_t Kagura_MDXLoad(const char* fileName);  // Boolean
int32_t Kagura_PDXLoad(const char* fileName);  // Boolean
void Kagura_MDXReset(void);
void Kagura_MDXStop(void);
void Kagura_StartFadeout(void);
void Kagura_MMLSeek(int32_t clock);
void Kagura_SetPlus17Mode(int32_t mode);
void Kagura_SetMarcuryVolume(int32_t volume);
void Kagura_SetADPCMSRCMode(int32_t mode);
void Kagura_SetTransTempo(int32_t offset);
void Kagura_SetMute(int32_t channel, uint8_t muted);
// The pending information messages (warnings, load errors) as UTF-8 text, lines
// separated by CR LF; file names in them are spelled as the file system has them.
void Kagura_GetInfomationMessage(char* buffer1024);
void Kagura_ClearInfomationMessage(void);
void Kagura_GetParamStr(int32_t channel, int32_t line, char* buffer1024);
int32_t Kagura_GetRealVolume(int32_t channel);  // low byte used
uint8_t Kagura_GetEndFlag(void);                // 1 = song ended
int32_t Kagura_GetTotalClock(void);
double Kagura_GetPlayTimems(void);
int32_t Kagura_GetMesureClock(void);
// The length of the song in milliseconds at its own tempo (optional).
int32_t Kagura_GetLengthMs(void);
int32_t Kagura_GetTempo(void);  // low byte used
int32_t Kagura_GetLoopCount(void);
int32_t Kagura_GetVoice(int32_t channel);
int32_t Kagura_GetPanpot(int32_t channel);   // low byte used
int32_t Kagura_GetKeycode(int32_t channel);  // low byte used
int32_t Kagura_GetNoteon(int32_t channel);   // Boolean
int32_t Kagura_GetLastPitch(int32_t channel);
void Kagura_SetTimerBEnabled(int32_t enabled);  // bound, never called
}
