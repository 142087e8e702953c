// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/PlayerSession.h"

#include "engine/driver/SndDrv.h"
#include "files/Catalog.h"
#include "files/CurrentFiles.h"
#include "files/MainFileCtl.h"
#include "play/SongGains.h"
#include "util/OldFolders.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki {

// Builds the objects a front end plays songs with, wires them together and takes the wiring apart
// again. The constructor hands play control raw pointers to the network client, the archive cache
// and the song gains; a null grid or display is replaced by the session's own stand-by member.
// Settings pass through the global MainINI, so LoadSettings has to run before steps that read it,
// such as SetTotalVolume and InitCatalog. Flags record which steps ran, and the destructor and
// Release read them to undo what is still in place.
TPlayerSession::TPlayerSession(IUiHost& host, TPlayerWindowFlags& window, TSettingsAccess access,
                               IPlayDisplay* display, IFileGrid* grid)
    : host_(host),
      window_(window),
      access_(access),
      files_(std::make_unique<TCurrentFiles>(grid != nullptr ? *grid : plainGrid_)),
      catalog_(std::make_unique<TCatalog>(host)),
      online_(std::make_unique<TNetwork>(host)),
      archives_(std::make_unique<TArchiveCache>(CacheFolder())),
      player_(host, window, display != nullptr ? *display : noDisplay_) {
  online_->Startup(CacheFolder(), StateFolder(), ConfigFolder());
  player_.Control().SetOnline(online_.get());
  player_.Control().SetArchives(archives_.get());
  songGains_ = std::make_unique<TSongGains>(*catalog_);
  player_.Control().SetSongGains(songGains_.get());
}

TPlayerSession::~TPlayerSession() {
  // A front end that never started the output still gets sdShutdown here, because outputStopped_
  // begins false. The members are destroyed only after this body has run.
  if (!outputStopped_) StopOutput();
  if (spectrum_) FreeSpectrum();
  Release();
}

void TPlayerSession::LoadSettings() {
  MoveOldProgramFilesAndTell();
  hibiki::LoadSettings(SettingsFilePath(), access_);
  // Has to follow the load, which fills in MainINI's language.
  ApplyTextLanguageSetting(MainINI.SystemConfig.Language);
}

void TPlayerSession::CreateFileList() {
  // fileCtl_ is null until this step, and FileList() dereferences it unchecked, so callers that
  // may skip the step ask HasFileList() first.
  fileCtl_ = std::make_unique<TMainFileCtl>(TFileListParts{
      host_, *files_, *catalog_, player_, *online_, converter_, &window_, {}, archives_.get()});
  player_.SetFileList(fileCtl_.get(), files_.get());
}

void TPlayerSession::InitFileList() {
  if (fileCtl_) fileCtl_->ImportDrivePaths();
}

void TPlayerSession::StartDriverLayer() {
  sdSetUiHost(&host_);
  sdSetPlayerWindow(&window_);
  wired_ = true;
}

void TPlayerSession::AttachPlayControl() {
  player_.Control().Attach();
  attached_ = true;
}

void TPlayerSession::CreateSpectrum() {
  sdCreateSndEff();
  spectrum_ = true;
}

void TPlayerSession::SetTotalVolume() { sdSetTotalVolume(MainINI.SystemConfig.TotalVolume); }

void TPlayerSession::InitCatalog() { catalog_->Init(MainINI.SystemConfig.CatalogFilePath); }

void TPlayerSession::LoadCatalogIndex() { catalog_->LoadIndex(); }

void TPlayerSession::ResetDriverMode() { sdSetDriverMode(dmUnknown); }

void TPlayerSession::StartOutputEngine() { sdStartOutputEngine(); }

void TPlayerSession::StartPlayer() {
  // Comes first because SetTotalVolume below passes on the volume held in MainINI.
  LoadSettings();
  StartDriverLayer();
  AttachPlayControl();
  ResetDriverMode();
  SetTotalVolume();
}

void TPlayerSession::StopDriver() { sdStop(); }

void TPlayerSession::StopOutput() {
  sdShutdown();
  outputStopped_ = true;
}

void TPlayerSession::FreeSpectrum() {
  sdFreeSndEff();
  spectrum_ = false;
}

bool TPlayerSession::SaveSettings() {
  // The paths go into the settings before the file is written; in the other order the file would
  // miss them.
  if (fileCtl_) fileCtl_->ExportDrivePaths();
  return SaveSettingsTellingFailure(SettingsFilePath());
}

// May run twice, by the front end and again by the destructor: the flags skip what is already
// undone, and setting the pointers to null again changes nothing.
void TPlayerSession::Release() {
  player_.Control().SetOnline(nullptr);
  player_.Control().SetSongGains(nullptr);
  if (attached_) player_.Control().Detach();
  attached_ = false;
  if (wired_) {
    sdSetPlayerWindow(nullptr);
    sdSetUiHost(nullptr);
  }
  wired_ = false;
}

}  // namespace hibiki
