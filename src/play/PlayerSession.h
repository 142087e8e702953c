// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The composition root both front ends share: the settings, the driver layer
// wired to a UI host and the player-window flags, play control, the spectrum
// engine, the file list with its catalog, the online catalog client (which
// contacts nothing until a play request or a listing needs it), and the output engine on the null
// device. The window program runs the start-up steps one by one (writing its
// trace-log line where each step's work is done); hibiki-cli runs the ones it
// needs. The shut-down steps run in their fixed order; the destructor runs those
// a front end left out, so that the sound always stops before anything it uses
// goes away. UI thread only.

#include <memory>
#include <string>

#include "files/ArchiveCache.h"
#include "files/FileGrid.h"
#include "files/FileListServices.h"
#include "net/Network.h"
#include "play/MainPlayer.h"
#include "play/PlayControl.h"
#include "util/Settings.h"

namespace hibiki {

class IUiHost;
class TCatalog;
class TCurrentFiles;
class TMainFileCtl;
class TSongGains;

class TPlayerSession {
 public:
  // Creates the folder listing bound to grid (the window's list, or a plain
  // grid of the session's own when null) and the objects that do no work yet.
  // A front end that never writes the settings file reads it ReadOnly.
  TPlayerSession(IUiHost& host, TPlayerWindowFlags& window, TSettingsAccess access,
                 IPlayDisplay* display = nullptr, IFileGrid* grid = nullptr);
  ~TPlayerSession();
  TPlayerSession(const TPlayerSession&) = delete;
  TPlayerSession& operator=(const TPlayerSession&) = delete;

  // The conversion window the file list sends songs to; before CreateFileList.
  void SetConverter(IConverterSink* converter) { converter_ = converter; }

  // ---- Start-up, in this order ----
  // The program files of an older version moved to their folders, then the
  // settings file (a missing one gives the defaults: those that name the data
  // folder's sample folders are only known then).
  void LoadSettings();
  // The file list over the listing, the catalog and play control.
  void CreateFileList();
  // The stored paths of the drives.
  void InitFileList();
  // The driver layer's UI host and player window.
  void StartDriverLayer();
  // Play control receives the end-of-song signal.
  void AttachPlayControl();
  // The spectrum engine, then the total volume the generator applies.
  void CreateSpectrum();
  void SetTotalVolume();
  // The catalog's folder from the settings, then its index.
  void InitCatalog();
  void LoadCatalogIndex();
  // No driver chosen until a song plays.
  void ResetDriverMode();
  // The output engine on the device it is open on (the null device).
  void StartOutputEngine();
  // What a front end that renders songs itself needs: the settings, the driver
  // layer, play control, no driver chosen and the total volume.
  void StartPlayer();

  // ---- Shut-down, in this order ----
  // sdStop.
  void StopDriver();
  // The output stops and every driver library closes.
  void StopOutput();
  // After the visualiser's last update.
  void FreeSpectrum();
  // The drive paths into the settings, then the settings file; false when it
  // could not be written (the user is told).
  bool SaveSettings();
  // Play control detached, the driver layer unwired.
  void Release();

  TMainPlayer& Player() { return player_; }
  TPlayControl& Control() { return player_.Control(); }
  TCurrentFiles& Files() { return *files_; }
  TMainFileCtl& FileList() { return *fileCtl_; }
  bool HasFileList() const { return fileCtl_ != nullptr; }
  TCatalog& Catalog() { return *catalog_; }
  // The songs' measured gains, in the catalog.
  TSongGains& SongGains() { return *songGains_; }
  // The online catalog client behind the drive "#:\" and the online play requests.
  TNetwork& Network() { return *online_; }
  TArchiveCache& Archives() { return *archives_; }

 private:
  IConverterSink* converter_ = nullptr;
  IUiHost& host_;
  TPlayerWindowFlags& window_;
  TSettingsAccess access_;
  IPlayDisplay noDisplay_;
  TPlainFileGrid plainGrid_;
  std::unique_ptr<TCurrentFiles> files_;
  std::unique_ptr<TCatalog> catalog_;
  std::unique_ptr<TSongGains> songGains_;    // in the catalog
  std::unique_ptr<TNetwork> online_;         // the online drive's listings and songs
  std::unique_ptr<TArchiveCache> archives_;  // songs inside archives, unpacked
  TMainPlayer player_;
  std::unique_ptr<TMainFileCtl> fileCtl_;
  bool wired_ = false;
  bool attached_ = false;
  bool spectrum_ = false;
  bool outputStopped_ = false;
};

}  // namespace hibiki
