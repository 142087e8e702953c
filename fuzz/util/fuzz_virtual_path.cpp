// SPDX-License-Identifier: GPL-3.0-or-later
// Virtual and native paths split and joined: folder, name and extension parts,
// a changed extension, links to and from paths. The parts of a path put back
// together give the path.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "util/VirtualPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki;
  const std::string path(reinterpret_cast<const char*>(data), size);
  const std::string folder = ExtractVirtualFilePath(path);
  const std::string name = ExtractVirtualFileName(path);
  const std::string ext = ExtractVirtualFileExt(path);
  if (folder + name != path) std::abort();
  if (ext.size() > name.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    std::abort();
  (void)ChangeVirtualFileExt(path, ".pdx");
  (void)ChangeVirtualFileExt(path, "");
  const std::string fromLink = LinkToVirtualPath(path);
  if (fromLink.find("\\\\") != std::string::npos) std::abort();
  (void)VirtualPathToLink("snlk:///", path);
  (void)VirtualPathToLink("snlk:///", "#:\\" + fromLink);
  return 0;
}
