// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Facts of the professional output path that need no device: the ASIO sample
// types with their names and the conversion of the 16-bit block into them, the
// driver error descriptions, the buffer-size rules and the answers to driver
// messages.

#include <cstddef>
#include <cstdint>
#include <string>

namespace hibiki {

// Sample types in ASIO's numbering.
enum AsioSampleType : int32_t {
  ASIOSTInt16MSB = 0,
  ASIOSTInt24MSB = 1,
  ASIOSTInt32MSB = 2,
  ASIOSTFloat32MSB = 3,
  ASIOSTFloat64MSB = 4,
  ASIOSTInt32MSB16 = 8,
  ASIOSTInt32MSB18 = 9,
  ASIOSTInt32MSB20 = 10,
  ASIOSTInt32MSB24 = 11,
  ASIOSTInt16LSB = 16,
  ASIOSTInt24LSB = 17,
  ASIOSTInt32LSB = 18,
  ASIOSTFloat32LSB = 19,
  ASIOSTFloat64LSB = 20,
  ASIOSTInt32LSB16 = 24,
  ASIOSTInt32LSB18 = 25,
  ASIOSTInt32LSB20 = 26,
  ASIOSTInt32LSB24 = 27,
};

// "Int16MSB" … "Int32LSB24"; "" for a value without a name.
const char* AsioSampleTypeName(int32_t type);

// Bytes of one sample of the type; 0 for the types Convert does not write.
size_t AsioSampleBytes(int32_t type);

// Float32LSB and Float64LSB receive sample / kAsioFloatScale.
inline constexpr double kAsioFloatScale = 32768.0;

// Converts frames frames of the interleaved 16-bit stereo block (left first)
// into the two channel buffers: Int16LSB as is, Int24LSB as a zero byte and the
// two sample bytes, Int32LSB × 65536, Float32LSB and Float64LSB as floats; every
// other type writes nothing. frames is limited to what blockCapacity samples hold.
void AsioConvertBlock(const int16_t* block, size_t blockCapacity, void* left, void* right,
                      size_t frames, int32_t type);

// Description of a driver error code; "" for other codes.
std::string AsioErrorDescription(int32_t code);

// ASE_OK and ASE_SUCCESS of the driver interface, and its error codes.
inline constexpr int32_t kAseOK = 0;
inline constexpr int32_t kAseSuccess = 1061701536;
inline constexpr int32_t kAseNotPresent = -1000;
inline constexpr int32_t kAseHWMalfunction = -999;
inline constexpr int32_t kAseInvalidParameter = -998;
inline constexpr int32_t kAseInvalidMode = -997;
inline constexpr int32_t kAseSPNotAdvancing = -996;
inline constexpr int32_t kAseNoClock = -995;
inline constexpr int32_t kAseNoMemory = -994;

struct AsioBufferSizes {
  int32_t min = 0;
  int32_t max = 0;
  int32_t preferred = 0;
  int32_t granularity = 1;
};

// The size CreateBuffers uses: size rounded down to a multiple of the granularity
// (0 counts as 1), or the preferred size when that lies outside min..max.
int32_t AsioBufferSizeFor(int32_t size, const AsioBufferSizes& driver);

// The sizes GetBufferSizes reports: granularity 0 becomes 1; a preferred size
// below 1024 becomes 1024 rounded down to the granularity when max is at least
// 1024, else max.
AsioBufferSizes AsioReportedBufferSizes(AsioBufferSizes driver);

// Driver message selectors of the published interface.
enum AsioMessageSelector : int32_t {
  kAsioSelectorSupported = 1,
  kAsioEngineVersion = 2,
  kAsioResetRequest = 3,
  kAsioBufferSizeChange = 4,
  kAsioResyncRequest = 5,
  kAsioLatenciesChanged = 6,
  kAsioSupportsTimeInfo = 7,
  kAsioSupportsTimeCode = 8,
};

// What a driver message asks the host to do besides answering.
enum class AsioHostAction { None, Reopen, LatenciesChanged };

struct AsioMessageAnswer {
  long answer = 0;
  AsioHostAction action = AsioHostAction::None;
};

AsioMessageAnswer AsioAnswerMessage(int32_t selector, int32_t value);

}  // namespace hibiki
