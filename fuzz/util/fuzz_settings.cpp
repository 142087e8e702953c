// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes reading the settings file: any bytes as Hibiki.ini, and for some inputs a
// save and a second read of what was saved.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "util/PlainUiHost.h"
#include "util/Platform.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"
#include "util/SimpleDialog.h"

namespace {
hibiki::PlainUiHost* g_ui = nullptr;
std::string g_ini;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "hibiki-fuzz-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  hibiki::SetDataFolder(folder);
  hibiki::SetDesktopPath(folder);
  g_ui = new hibiki::PlainUiHost();
  g_ui->SetQuiet(true);
  hibiki::SetShowMessageHandle(g_ui);
  g_ini = folder + "/Hibiki.ini";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input starts from a folder holding only itself: the damaged files an earlier
  // input had set aside (Hibiki.ini.old.N) would otherwise pile up until no name is left.
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(g_ini).parent_path(), ec))
    std::filesystem::remove_all(entry.path(), ec);
  {
    std::ofstream out(g_ini, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  hibiki::LoadSettings(g_ini);
  // A file that is not accepted is kept under a new numbered name each time; clear
  // them, or once every name is taken the file stays and is rightly not saved over.
  for (int n = 1; n <= 99; ++n) {
    std::error_code ec;
    std::filesystem::remove(g_ini + ".old" + (n == 1 ? std::string() : "." + std::to_string(n)),
                            ec);
  }
  // Saving syncs the file to disk, which is slow: save and read back one input in eight.
  if (size % 8 == 0) {
    if (!hibiki::SaveSettings(g_ini)) std::abort();
    if (!hibiki::LoadSettings(g_ini)) std::abort();  // what was saved must be accepted
  }
  g_ui->ClearMessages();
  return 0;
}
