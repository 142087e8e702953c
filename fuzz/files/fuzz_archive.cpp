// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the archive reader over arbitrary bytes as a ZIP, 7z, RAR or LZH held
// in memory: listing, the folder entries of every listed folder, and reading
// the first members. Nothing may crash, every listed name must be plain (no
// absolute name, no ".." part), and no member read may exceed the size limit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki;
  const TArchiveSource source{"", std::span<const uint8_t>(data, size)};
  std::string why;
  (void)PlainMemberName(std::string(reinterpret_cast<const char*>(data), std::min<size_t>(size, 512)),
                        why);
  TArchiveListing listing;
  std::string error;
  if (!ListArchive(source, listing, error)) return 0;
  std::vector<std::string> folders, files;
  int reads = 0;
  for (const TArchiveMember& m : listing.Members) {
    if (m.Name.empty() || m.Name[0] == '/' || m.Name.find("..") != std::string::npos) {
      // ".." may only be part of a longer name, never a whole part.
      const std::string wrapped = "/" + m.Name + "/";
      if (m.Name.empty() || m.Name[0] == '/' || wrapped.find("/../") != std::string::npos)
        std::abort();
    }
    if (m.Name.back() == '/') {
      ArchiveFolderEntries(listing, m.Name, folders, files);
      continue;
    }
    if (reads++ >= 4) continue;
    std::vector<uint8_t> bytes;
    if (ReadArchiveMember(source, m.Name, bytes, error) && bytes.size() > kMaxArchiveMemberBytes)
      std::abort();
  }
  ArchiveFolderEntries(listing, "", folders, files);
  return 0;
}
