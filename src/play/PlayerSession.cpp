#include "play/PlayerSession.h"

#include <filesystem>

#include "engine/driver/SndDrv.h"
#include "util/OldFolders.h"
#include "util/Settings.h"

namespace hibiki {

TPlayerSession::TPlayerSession(IUiHost& host, TPlayerWindowFlags& window) : control_(window) {
  MoveOldProgramFilesAndTell();
  const std::string settings = SettingsFilePath();
  std::error_code ec;
  if (!settings.empty() && std::filesystem::exists(settings, ec)) LoadSettings(settings);
  sdSetUiHost(&host);
  sdSetPlayerWindow(&window);
  control_.Attach();
  sdSetDriverMode(dmUnknown);
  sdSetTotalVolume(MainINI.SystemConfig.TotalVolume);
}

TPlayerSession::~TPlayerSession() {
  sdShutdown();
  control_.Detach();
  sdSetPlayerWindow(nullptr);
  sdSetUiHost(nullptr);
}

}  // namespace hibiki
