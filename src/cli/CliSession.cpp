/*
 * Connects the sound driver layer to this session's host, window flags and file info, starts songs
 * on it and disconnects it at the end. The driver keeps pointers to those members between
 * constructor and destructor, so the session must outlive any playback.
 */
#include "CliSession.h"

#include <filesystem>

#include "engine/SndDrv.h"
#include "util/Settings.h"
#include "util/Tools.h"

namespace hibiki::cli {

const char* DriverModeName(int mode) {
  switch (mode) {
    case dmKagura: return "Kagura";
    case dmFMP: return "FMP";
    case dmPMD: return "PMD";
    case dmSPC: return "SPC";
    case dmMXDRVg: return "MXDRVg";
    default: return "none";
  }
}

CliSession::CliSession() {
  const std::string settings = SettingsFilePath();
  std::error_code ec;
  // Loaded before the driver calls below because the total volume comes from MainINI.
  if (!settings.empty() && std::filesystem::exists(settings, ec)) LoadSettings(settings);
  sdSetUiHost(&host_);
  sdSetPlayerWindow(&window_);
  sdSetFileInfo(&fileInfo_);
  sdSetDriverMode(dmUnknown);
  sdSetTotalVolume(MainINI.SystemConfig.TotalVolume);
}

CliSession::~CliSession() {
  // Shut down first, while the host, window and file info are still registered.
  sdShutdown();
  sdSetFileInfo(nullptr);
  sdSetPlayerWindow(nullptr);
  sdSetUiHost(nullptr);
}

bool CliSession::StartSong(const std::string& path, std::string& reason) {
  // Held true for the whole attempt; each outcome below runs on to the single reset at the end
  // instead of returning early.
  window_.playStarting = true;
  sdStop();
  fileInfo_.SetFile(path);
  const DriverMode mode = fileInfo_.GetDriverMode();
  std::error_code ec;
  bool ok = false;
  if (!std::filesystem::is_regular_file(path, ec)) {
    reason = "no such file: " + path;
  } else if (mode == dmUnknown) {
    reason = "not a song file: " + path;
  } else {
    fileInfo_.ReadTitles();
    sdSetDriverMode(mode);
    if (!sdLoadDriverFor(mode)) {
      reason = std::string("the ") + DriverModeName(mode) + " driver library could not be loaded";
    } else if (!sdPlay()) {
      sdStop();
      reason = "the song could not be loaded: " + path;
    } else {
      ok = true;
    }
  }
  window_.playStarting = false;
  return ok;
}

std::string CliSession::TitleUtf8() const {
  // The display title is code-page-932 text like every title inside the program.
  return fileInfo_.Loaded() ? Cp932ToUtf8(fileInfo_.DisplayTitle()) : std::string();
}

}  // namespace hibiki::cli
