// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of a conversion list (TMPPSetting), in the order of the list file,
// with their defaults, and what a run makes of them.

#include <array>
#include <cstdint>
#include <string>

#include "convert/AudioFormat.h"
#include "convert/WaveEnc.h"

namespace hibiki {

struct TMPPSetting {
  int32_t TotalVolume = 1024;
  int32_t LoopMax = 2;
  bool UseFadeout = true;
  bool EnableDSP = false;
  int32_t PCMRate = 44100;
  int32_t StartBlankTime = 0;
  int32_t EndBlankTime = 0;
  int32_t FileFormat = 0;  // 0 WAV, 1 MP3, 2 FLAC, 3 Ogg Opus
  int32_t MP3BitRate = 9;
  bool MP3CPUExtendEnabled = true;
  int32_t MP3Processors = 1;
  int32_t MP3EncordType = 1;
  int32_t MP3ThreadLevel = 0;
  bool MP3LPFEnabled = false;
  bool MP3PsyAnalizeEnabled = false;
  bool MP3VBREnabled = false;
  int32_t MP3VBRQuality = 4;
  bool MP3BitrateEnabled = false;
  int32_t MP3VBRBitrateLow = 8;
  int32_t MP3VBRBitrateHigh = 10;
  int32_t MP3ID3GetTitlePos = 1;
  std::string MP3ID3Year = CurrentYearText();
  int32_t MP3ID3Genre = 36;
  // Beside the mix, one file per sounding channel.
  bool Stems = false;

  static std::string CurrentYearText();
  bool operator==(const TMPPSetting&) const = default;
};

// The rates the settings offer.
inline constexpr std::array<int32_t, 4> kMppRates{22050, 44100, 48000, 96000};

// The format of FileFormat (anything unknown is WAV).
TAudioFormat MppFormat(const TMPPSetting& settings);
// The rate a file of the list is rendered at: PCMRate, but 48000 Hz for Opus,
// which takes no other of the offered rates.
int32_t MppRenderRate(const TMPPSetting& settings);
// The renderer's options of the list settings.
TRenderOptions MppRenderOptions(const TMPPSetting& settings);

// The bit-rate list: index 0..13 -> 32..320 kbit/s; any other index gives 0.
int32_t Mp3BitRate(int32_t index);

}  // namespace hibiki

namespace hibiki {

// The list settings dialog reads its fields back with these rules.
// TotalVolume: 1024 when the text is not a number or lies outside 0..16384.
int32_t MppVolumeFromText(const std::string& text);
// LoopMax: 2 when not a number or outside 1..99.
int32_t MppLoopMaxFromText(const std::string& text);
// Blank times: 0 when not a number; negative values count as 0.
int32_t MppBlankFromText(const std::string& text);
// The rate of a list position (22050, 44100, 48000, 96000; 44100 for none).
int32_t MppRateAt(int position);
// The list position of a stored rate (a rate not offered shows as 44100 Hz).
int MppRatePosition(int32_t rate);
// Whether "保存" refuses the choice: MP3 at 96000 Hz.
bool MppRefusesMp3Rate(int32_t fileFormat, int32_t rate);
inline constexpr const char* kMp3At96kText = "96kHzでMP3変換はできません。";

}  // namespace hibiki
