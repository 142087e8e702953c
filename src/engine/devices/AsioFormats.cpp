// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/AsioFormats.h"

#include <algorithm>
#include <cstring>

namespace hibiki {

// Stateless lookups and arithmetic around ASIO's numbers, plus one routine that splits interleaved
// 16-bit stereo into two channel buffers. AsioConvertBlock takes its stride from AsioSampleBytes,
// so a sample type is written only if it has both a width there and a case in the conversion's
// switch. The two buffer-size functions share the rule that a granularity of zero or below rounds
// like 1. Message replies are plain values: the caller carries out the action that comes with the
// answer.
const char* AsioSampleTypeName(int32_t type) {
  switch (type) {
    case ASIOSTInt16MSB: return "Int16MSB";
    case ASIOSTInt24MSB: return "Int24MSB";
    case ASIOSTInt32MSB: return "Int32MSB";
    case ASIOSTFloat32MSB: return "Float32MSB";
    case ASIOSTFloat64MSB: return "Float64MSB";
    case ASIOSTInt32MSB16: return "Int32MSB16";
    case ASIOSTInt32MSB18: return "Int32MSB18";
    case ASIOSTInt32MSB20: return "Int32MSB20";
    case ASIOSTInt32MSB24: return "Int32MSB24";
    case ASIOSTInt16LSB: return "Int16LSB";
    case ASIOSTInt24LSB: return "Int24LSB";
    case ASIOSTInt32LSB: return "Int32LSB";
    case ASIOSTFloat32LSB: return "Float32LSB";
    case ASIOSTFloat64LSB: return "Float64LSB";
    case ASIOSTInt32LSB16: return "Int32LSB16";
    case ASIOSTInt32LSB18: return "Int32LSB18";
    case ASIOSTInt32LSB20: return "Int32LSB20";
    case ASIOSTInt32LSB24: return "Int32LSB24";
    default: return "";
  }
}

// The widths double as the list of writable types. The big-endian types and Int32LSB16 to
// Int32LSB24 have names above but give 0 here, which makes AsioConvertBlock return before touching
// either buffer.
size_t AsioSampleBytes(int32_t type) {
  switch (type) {
    case ASIOSTInt16LSB: return 2;
    case ASIOSTInt24LSB: return 3;
    case ASIOSTInt32LSB:
    case ASIOSTFloat32LSB: return 4;
    case ASIOSTFloat64LSB: return 8;
    default: return 0;
  }
}

namespace {
// Little-endian stores, independent of the host's byte order.
void Put16(uint8_t* p, int16_t v) {
  // The unsigned copy keeps the sign bit out of the shift: -2 becomes 0xFFFE and is stored as FE
  // FF.
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
}
void Put24(uint8_t* p, int16_t v) {
  // The sample fills the upper two of three bytes, a multiplication by 256 that keeps full scale
  // at full scale: 0x1234 is stored as 00 34 12.
  p[0] = 0;
  Put16(p + 1, v);
}
void Put32(uint8_t* p, int16_t v) {
  // Sign extension comes first, then the change to unsigned, so that negative samples shift
  // without undefined behaviour: -1 becomes 0xFFFF0000, stored as 00 00 FF FF.
  const auto u = static_cast<uint32_t>(static_cast<int32_t>(v)) << 16;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
}  // namespace

void AsioConvertBlock(const int16_t* block, size_t blockCapacity, void* left, void* right,
                      size_t frames, int32_t type) {
  const size_t bytes = AsioSampleBytes(type);
  if (bytes == 0 || !block || !left || !right) return;
  // The capacity counts samples, two per frame, so 2048 samples allow at most 1024 frames. Device
  // frames beyond the limit keep their old content.
  frames = std::min(frames, blockCapacity / 2);
  auto* l = static_cast<uint8_t*>(left);
  auto* r = static_cast<uint8_t*>(right);
  for (size_t i = 0; i < frames; ++i) {
    const int16_t a = block[2 * i];
    const int16_t b = block[2 * i + 1];
    uint8_t* pl = l + i * bytes;
    uint8_t* pr = r + i * bytes;
    switch (type) {
      case ASIOSTInt16LSB:
        Put16(pl, a);
        Put16(pr, b);
        break;
      case ASIOSTInt24LSB:
        Put24(pl, a);
        Put24(pr, b);
        break;
      case ASIOSTInt32LSB:
        Put32(pl, a);
        Put32(pr, b);
        break;
      case ASIOSTFloat32LSB: {
        // The range is -1.0 for -32768 up to just under 1.0 for 32767. A 16-bit value divided by a
        // power of two fits a float exactly, so narrowing from double loses nothing.
        const float fa = static_cast<float>(a / kAsioFloatScale);
        const float fb = static_cast<float>(b / kAsioFloatScale);
        // Copying bytes avoids any demand on the alignment of the device buffer.
        std::memcpy(pl, &fa, 4);
        std::memcpy(pr, &fb, 4);
        break;
      }
      case ASIOSTFloat64LSB: {
        const double da = a / kAsioFloatScale;
        const double db = b / kAsioFloatScale;
        std::memcpy(pl, &da, 8);
        std::memcpy(pr, &db, 8);
        break;
      }
      default: break;
    }
  }
}

std::string AsioErrorDescription(int32_t code) {
  switch (code) {
    case kAseSuccess: return "unique success return value for future calls.";
    case kAseNotPresent: return "hardware input or output is not present or available.";
    case kAseHWMalfunction:
      return "hardware is malfunctioning. (can be returned by any driver function)";
    case kAseInvalidParameter: return "input parameter invalid.";
    case kAseInvalidMode: return "hardware is in a bad mode or used in a bad mode.";
    case kAseSPNotAdvancing: return "hardware is not running when sample position is inquired.";
    case kAseNoClock: return "sample clock or rate cannot be determined or is not present.";
    case kAseNoMemory: return "not enough memory for completing the request.";
    default: return "";
  }
}

int32_t AsioBufferSizeFor(int32_t size, const AsioBufferSizes& driver) {
  const int32_t gran = driver.granularity == 0 ? 1 : driver.granularity;
  // A negative granularity (powers of two in the driver interface) rounds like 1.
  const int32_t g = gran < 0 ? 1 : gran;
  // Rounding comes before the range check. With granularity 64 and limits 64 to 8192, 1000 gives
  // 960 and 8200 still passes as 8192, while 50 rounds to 0 and falls back to the preferred size.
  const int32_t rounded = size / g * g;
  if (rounded < driver.min || rounded > driver.max) return driver.preferred;
  return rounded;
}

AsioBufferSizes AsioReportedBufferSizes(AsioBufferSizes d) {
  if (d.granularity == 0) d.granularity = 1;
  if (d.preferred < 1024) {
    if (d.max >= 1024) {
      // Only the rounding treats a negative granularity as 1; the reported field keeps its
      // negative value. With max 8192 and preferred 256, granularity 64 gives 1024 and granularity
      // 300 gives 900.
      const int32_t g = d.granularity < 0 ? 1 : d.granularity;
      d.preferred = 1024 / g * g;
    } else {
      d.preferred = d.max;
    }
  }
  return d;
}

AsioMessageAnswer AsioAnswerMessage(int32_t selector, int32_t value) {
  switch (selector) {
    // Here value is itself a selector: the driver asks whether the host knows that message, so
    // nothing is carried out.
    case kAsioSelectorSupported:
      switch (value) {
        case kAsioEngineVersion:
        case kAsioResetRequest:
        case kAsioResyncRequest:
        case kAsioLatenciesChanged:
        case kAsioSupportsTimeInfo:
        case kAsioSupportsTimeCode: return {1, AsioHostAction::None};
        default: return {0, AsioHostAction::None};
      }
    case kAsioEngineVersion: return {2, AsioHostAction::None};
    case kAsioResetRequest:
    case kAsioBufferSizeChange: return {1, AsioHostAction::Reopen};
    case kAsioLatenciesChanged: return {1, AsioHostAction::LatenciesChanged};
    case kAsioSupportsTimeInfo: return {1, AsioHostAction::None};
    default: return {0, AsioHostAction::None};
  }
}

}  // namespace hibiki
