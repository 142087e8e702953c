// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an MDX song: its title line, the PDX name of its header and the
// search for that bank in the song's folder and the PDX folder, where a few banks
// lie in X68000-style sub-folders. Whatever the name, a bank found lies inside
// one of those folders.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "drivers/DriverContext.h"
#include "drivers/mdx/MdxCommon.h"
#include "records/PlayStatus.h"
#include "samplefile/SampleFile.h"
#include "support/FuzzFolder.h"
#include "util/Settings.h"

namespace {

namespace fs = std::filesystem;

bool Inside(const std::string& file, const std::string& folder) {
  const std::string f = fs::weakly_canonical(file).string();
  const std::string d = fs::weakly_canonical(folder).string() + "/";
  return f.rfind(d, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using hibiki::fuzz::Folder;
  const std::string songs = Folder() + "/songs", banks = Folder() + "/pdx";
  for (const std::string& dir : {songs + "/PDX", banks + "/sub", Folder() + "/outside"})
    fs::create_directories(dir);
  for (const std::string& file : {songs + "/A.PDX", songs + "/PDX/B.PDX", banks + "/C.pdx",
                                  banks + "/sub/LONGNAME.PDX", Folder() + "/outside/X.PDX"})
    std::ofstream(file) << "pdx";
  hibiki::KaguraINI.PDXFilePath = banks;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hibiki::fuzz::Folder;
  const std::string song = hibiki::fuzz::WriteFile("songs/fuzz.mdx", data, size);
  (void)hibiki::MdxTitleLine(song);
  const std::string name = hibiki::MdxPdxName(song);
  (void)hibiki::WithPdxExtension(name);
  (void)hibiki::samplefile::NameParts(name);
  hibiki::TPlayStatus status;
  hibiki::TDriverContext context(status);
  const std::string found = hibiki::FindMdxPdxFile(context, song);
  if (!found.empty() && !Inside(found, Folder() + "/songs") && !Inside(found, Folder() + "/pdx"))
    std::abort();
  // The name straight from the input too, below one trusted folder.
  const std::string direct = hibiki::samplefile::FindInFolder(
      Folder() + "/songs", std::string(reinterpret_cast<const char*>(data), size));
  if (!direct.empty() && !Inside(direct, Folder() + "/songs")) std::abort();
  return 0;
}
