// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Szip.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <zlib.h>

namespace hibiki {
namespace {

// Packs and unpacks the service's container format and writes the results to disk. UnpackSzip
// checks the length, then the checksum, and only then inflates, all in memory; UnpackSzipToFile
// passes a complete result to WriteFileReplacing. The integers are put together byte by byte, so
// the format does not depend on the machine's byte order.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

uint32_t BodyChecksum(const uint8_t* data, size_t size) {
  uint32_t c = 0;
  for (size_t i = 0; i < size; ++i) c = (c + data[i]) & 0x7FFFFFFFu;
  return c;
}

// Unlike the plain sum of BodyChecksum, this depends on byte order: the bytes 1, 2 give 0, while
// 2, 1 give 10.
uint32_t PayloadChecksum(const uint8_t* data, size_t size) {
  uint32_t c = 0;
  for (size_t i = 0; i < size; ++i) c = ((c ^ data[i]) * 2u) & 0x7FFFFFFFu;
  return c;
}

std::vector<uint8_t> PackSzip(const std::vector<uint8_t>& file) {
  // packedSize goes in as the buffer's capacity and comes back as the length used, hence the
  // resize below. A compression failure returns an empty vector, which no packed file can be,
  // since the 8-byte header is always present.
  uLongf packedSize = compressBound(static_cast<uLong>(file.size()));
  std::vector<uint8_t> payload(packedSize);
  if (compress2(payload.data(), &packedSize, file.data(), static_cast<uLong>(file.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return {};
  payload.resize(packedSize);
  std::vector<uint8_t> out;
  out.reserve(payload.size() + 8);
  AppendU32(out, static_cast<uint32_t>(payload.size()));
  AppendU32(out, PayloadChecksum(payload.data(), payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

TUnpackResult UnpackSzip(const std::vector<uint8_t>& body, int64_t maxBytes,
                         std::vector<uint8_t>& out) {
  out.clear();
  if (body.size() < 8 || ReadU32(body.data()) != body.size() - 8) return kUnpackLengthMismatch;
  const uint8_t* payload = body.data() + 8;
  const size_t payloadSize = body.size() - 8;
  if (PayloadChecksum(payload, payloadSize) != ReadU32(body.data() + 4))
    return kUnpackChecksumMismatch;

  z_stream z{};
  if (inflateInit(&z) != Z_OK) return kUnpackBadStream;
  // The cast only satisfies zlib's non-const field; inflate does not write to its input.
  z.next_in = const_cast<Bytef*>(payload);
  z.avail_in = static_cast<uInt>(payloadSize);
  uint8_t chunk[65536];
  int rc = Z_OK;
  TUnpackResult result = kUnpackOk;
  while (rc != Z_STREAM_END) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    // This also catches Z_BUF_ERROR, which inflate returns when it can make no progress, as with a
    // stream cut short.
    if (rc != Z_OK && rc != Z_STREAM_END) {
      result = kUnpackBadStream;
      break;
    }
    const size_t produced = sizeof chunk - z.avail_out;
    // Tested before the chunk is appended, so out stays within maxBytes. With a limit of 100000, a
    // second full chunk would make 131072 and is refused while out holds 65536.
    if (static_cast<int64_t>(out.size() + produced) > maxBytes) {
      result = kUnpackTooLarge;
      break;
    }
    out.insert(out.end(), chunk, chunk + produced);
    // A stream that stops short of its end with all input used is cut off.
    if (rc == Z_OK && z.avail_in == 0 && produced == 0) {
      result = kUnpackBadStream;
      break;
    }
  }
  // The loop leaves by break, not return, so that this releases zlib's state on each path.
  inflateEnd(&z);
  if (result != kUnpackOk) {
    out.clear();
    return result;
  }
  // A valid stream of an empty file has its own result, so callers do not get kUnpackOk with no
  // bytes.
  return out.empty() ? kUnpackEmpty : kUnpackOk;
}

bool WriteFileReplacing(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(fileName);
  // An error here is not tested; if the folder is missing, opening the temporary file below fails
  // instead.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The temporary file lies in the target's folder, so the rename stays within one file system.
  const fs::path temp = target.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Buffered data may reach the disk only at close, so the state is tested after it; a full disk
    // can show up here.
    if (!out) {
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

TUnpackResult UnpackSzipToFile(const std::vector<uint8_t>& body, int64_t maxBytes,
                               const std::string& fileName) {
  std::vector<uint8_t> out;
  const TUnpackResult result = UnpackSzip(body, maxBytes, out);
  // Returning before the write leaves an existing file untouched when unpacking fails.
  if (result != kUnpackOk) return result;
  return WriteFileReplacing(fileName, out) ? kUnpackOk : kUnpackWriteFailed;
}

}  // namespace hibiki
