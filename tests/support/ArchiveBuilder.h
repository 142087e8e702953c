// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Archives made in memory for the tests: ZIP and 7z through libarchive's own
// writer, and the formats nothing free writes (RAR 4, LZH) or that must lie
// (a ZIP member claiming a size it does not have) laid out byte by byte,
// stored without compression, with their checksums.

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace archive_test {

struct Member {
  std::string Name;
  std::vector<uint8_t> Data;
  // What the archive says the member unpacks to; 0: its real size.
  uint64_t ClaimedSize = 0;
};

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// format: "zip" or "7zip"; the members as given, names unchecked.
inline std::vector<uint8_t> WriteWithLibarchive(const std::string& format,
                                                const std::vector<Member>& members) {
  std::vector<uint8_t> out(64u << 20);
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_by_name(a, format.c_str());
  archive_write_open_memory(a, out.data(), out.size(), &used);
  for (const Member& m : members) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, m.Name.c_str());
    const bool folder = !m.Name.empty() && m.Name.back() == '/';
    archive_entry_set_filetype(e, folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(e, folder ? 0755 : 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(m.Data.size()));
    archive_write_header(a, e);
    if (!m.Data.empty()) archive_write_data(a, m.Data.data(), m.Data.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  out.resize(used);
  return out;
}

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutText(std::vector<uint8_t>& b, const std::string& t) { b.insert(b.end(), t.begin(), t.end()); }

inline uint32_t Crc32(const std::vector<uint8_t>& data, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, data.size());
  return static_cast<uint32_t>(
      crc32(0, data.data() + from, static_cast<uInt>(to > from ? to - from : 0)));
}

// A ZIP of stored members; a member's claimed size goes into both its headers.
inline std::vector<uint8_t> StoredZip(const std::vector<Member>& members) {
  std::vector<uint8_t> b, central;
  for (const Member& m : members) {
    const uint32_t offset = static_cast<uint32_t>(b.size());
    const uint32_t crc = Crc32(m.Data);
    const uint32_t size = static_cast<uint32_t>(m.Data.size());
    const uint32_t claimed = m.ClaimedSize != 0 ? static_cast<uint32_t>(m.ClaimedSize) : size;
    Put32(b, 0x04034b50);
    Put16(b, 20);
    Put16(b, 0);  // flags
    Put16(b, 0);  // stored
    Put16(b, 0);
    Put16(b, 0x21);
    Put32(b, crc);
    Put32(b, size);
    Put32(b, claimed);
    Put16(b, static_cast<uint32_t>(m.Name.size()));
    Put16(b, 0);
    PutText(b, m.Name);
    b.insert(b.end(), m.Data.begin(), m.Data.end());
    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0x21);
    Put32(central, crc);
    Put32(central, size);
    Put32(central, claimed);
    Put16(central, static_cast<uint32_t>(m.Name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, 0);
    Put32(central, offset);
    PutText(central, m.Name);
  }
  const uint32_t centralAt = static_cast<uint32_t>(b.size());
  b.insert(b.end(), central.begin(), central.end());
  Put32(b, 0x06054b50);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, static_cast<uint32_t>(members.size()));
  Put16(b, static_cast<uint32_t>(members.size()));
  Put32(b, static_cast<uint32_t>(central.size()));
  Put32(b, centralAt);
  Put16(b, 0);
  return b;
}

// A RAR 4 archive of stored members (method 0x30), names with "\" as written
// by the RAR tools; each header's checksum is the low half of its CRC-32.
inline std::vector<uint8_t> StoredRar(const std::vector<Member>& members) {
  std::vector<uint8_t> b = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
  auto block = [&b](std::vector<uint8_t> header) {  // header from HEAD_TYPE on
    const uint32_t crc = Crc32(header) & 0xFFFF;
    Put16(b, crc);
    b.insert(b.end(), header.begin(), header.end());
  };
  std::vector<uint8_t> main = {0x73};
  Put16(main, 0);
  Put16(main, 13);
  Put16(main, 0);
  Put32(main, 0);
  block(main);
  for (const Member& m : members) {
    std::string name = m.Name;
    for (char& c : name)
      if (c == '/') c = '\\';
    std::vector<uint8_t> h = {0x74};
    Put16(h, 0x8000);
    Put16(h, static_cast<uint32_t>(32 + name.size()));
    Put32(h, static_cast<uint32_t>(m.Data.size()));
    Put32(h, static_cast<uint32_t>(m.ClaimedSize != 0 ? m.ClaimedSize : m.Data.size()));
    h.push_back(2);  // written on Windows
    Put32(h, Crc32(m.Data));
    Put32(h, 0x5A210000);  // a DOS time
    h.push_back(20);
    h.push_back(0x30);
    Put16(h, static_cast<uint32_t>(name.size()));
    Put32(h, 0x20);
    PutText(h, name);
    block(h);
    b.insert(b.end(), m.Data.begin(), m.Data.end());
  }
  std::vector<uint8_t> end = {0x7B};
  Put16(end, 0x4000);
  Put16(end, 7);
  block(end);
  return b;
}

inline uint16_t Crc16Arc(const std::vector<uint8_t>& data) {
  uint16_t crc = 0;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

// An LZH archive of stored members (-lh0-, level 0 headers).
inline std::vector<uint8_t> StoredLzh(const std::vector<Member>& members) {
  std::vector<uint8_t> b;
  for (const Member& m : members) {
    std::string name = m.Name;
    for (char& c : name)
      if (c == '/') c = '\\';
    std::vector<uint8_t> h;
    PutText(h, "-lh0-");
    Put32(h, static_cast<uint32_t>(m.Data.size()));
    Put32(h, static_cast<uint32_t>(m.ClaimedSize != 0 ? m.ClaimedSize : m.Data.size()));
    Put32(h, 0x5A210000);
    h.push_back(0x20);
    h.push_back(0);  // level 0
    h.push_back(static_cast<uint8_t>(name.size()));
    PutText(h, name);
    Put16(h, Crc16Arc(m.Data));
    uint8_t sum = 0;
    for (uint8_t c : h) sum = static_cast<uint8_t>(sum + c);
    b.push_back(static_cast<uint8_t>(h.size()));
    b.push_back(sum);
    b.insert(b.end(), h.begin(), h.end());
    b.insert(b.end(), m.Data.begin(), m.Data.end());
  }
  b.push_back(0);
  return b;
}

}  // namespace archive_test
