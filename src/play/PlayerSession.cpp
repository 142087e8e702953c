#include "play/PlayerSession.h"

#include "engine/driver/SndDrv.h"
#include "util/OldFolders.h"
#include "util/Settings.h"

namespace hibiki {

TPlayerSession::TPlayerSession(IUiHost& host, TPlayerWindowFlags& window, TSettingsAccess access)
    : control_(window) {
  MoveOldProgramFilesAndTell();
  // Read even when there is no file: the defaults that name the data folder's
  // sample folders are only known then.
  LoadSettings(SettingsFilePath(), access);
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
