// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ".szip" container every file of the online service but its configuration
// comes in, and the two checksums of the transfer:
//
//   offset 0  uint32 LE  payload length (file length - 8)
//   offset 4  uint32 LE  payload checksum: c = ((c ^ b) * 2) & 0x7FFFFFFF per byte
//   offset 8  payload    one zlib stream holding the file
//
// The body checksum of a transfer is c = (c + b) & 0x7FFFFFFF per byte.

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki {

enum TUnpackResult : int32_t {
  kUnpackOk = 0,
  kUnpackChecksumMismatch = 1,
  kUnpackLengthMismatch = 2,  // also a file shorter than 8 bytes
  kUnpackBadStream = 3,       // the payload is not a whole zlib stream
  kUnpackTooLarge = 4,        // the inflated file would exceed the size limit
  kUnpackEmpty = 5,
  kUnpackWriteFailed = 6,
};

uint32_t BodyChecksum(const uint8_t* data, size_t size);
uint32_t PayloadChecksum(const uint8_t* data, size_t size);

// The packed form of a file's bytes.
std::vector<uint8_t> PackSzip(const std::vector<uint8_t>& file);

// Unpacks a packed body into memory, never holding more than maxBytes of output.
TUnpackResult UnpackSzip(const std::vector<uint8_t>& body, int64_t maxBytes,
                         std::vector<uint8_t>& out);

// Unpacks into a file: the folders are created, an existing file is replaced
// (through a temporary file beside it, so a failure leaves the old one), and
// nothing is written unless the result is kUnpackOk.
TUnpackResult UnpackSzipToFile(const std::vector<uint8_t>& body, int64_t maxBytes,
                               const std::string& fileName);

// Writes bytes to a file through a temporary file and a rename; the folders are
// created. False when anything failed (the old file is kept then).
bool WriteFileReplacing(const std::string& fileName, const std::vector<uint8_t>& bytes);

}  // namespace hibiki
