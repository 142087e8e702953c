// SPDX-License-Identifier: GPL-3.0-or-later
// The windows the main window's commands open: key setup, about, skin chooser,
// catalog optimise, visual effect setup and general setup.
#include <QFileDialog>
#include <QTimer>

#include <optional>

#include "app/AboutWindow.h"
#include "app/CatalogCompressWindow.h"
#include "app/ConvertWindow.h"
#include "app/KeySetupDialog.h"
#include "app/MXDRVConfigDialog.h"
#include "app/MainWindow.h"
#include "app/NetFindWindow.h"
#include "app/ProgramTranslator.h"
#include "app/SetupDialog.h"
#include "app/SkinFileDialog.h"
#include "app/VisSetupDialog.h"
#include "drivers/gFileInfo.h"
#include "engine/output/OutputLockGuard.h"
#include "files/Catalog.h"
#include "files/MainFileCtl.h"
#include "gfx/Skin.h"
#include "play/SongGains.h"
#include "ui/core/MainDisplay.h"
#include "ui/core/SkinChoice.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::app {

void TMain::OpenKeySetup() {
  TKeySetupDialog dialog(*keyDef_, this);
  dialog.exec();
}

void TMain::ShowAbout() {
  // The texts take the colours of the current skin's general panel.
  TCSkin skin;
  skin.LoadSkin(MainINI.SystemConfig.SKIFilename);
  TAboutWindow window(BuildAboutPages(), {skin.EtcGeneral.BG, skin.EtcGeneral.Bright}, this);
  window.exec();
}

void TMain::SelectSkin() {
  const std::optional<std::string> chosen = RunSkinFileDialog(this);
  if (chosen && ChooseSkinFile(*chosen)) ReloadSkin();
}

void TMain::ShowCatalogCompress() {
  TCatalogCompressWindow window(session_->Catalog(), host_, this);
  window.exec();
}

std::string TMain::ChoosePlaylistFile(const std::string& suggested) {
  const QString chosen = QFileDialog::getSaveFileName(
      this, UiText("プレイリストを保存"), QString::fromStdString(suggested),
      UiText("M3U8 プレイリスト (*.m3u8);;M3U プレイリスト (*.m3u)"));
  return chosen.toStdString();
}

void TMain::OpenSearchWindow() {
  if (!netFind_) {
    netFind_ = std::make_unique<TNetFindWindow>(
        host_, session_->Network(),
        [this](const std::string& path) { FileList().OpenPath(path, true); }, this);
  }
  netFind_->OpenAndSearch();
}

void TMain::HideSearchWindow() {
  if (netFind_) netFind_->HideWindow();
}

void TMain::ShowVisualSetup() {
  TVisSetupDialog dialog(host_, SettingsFilePath(), this);
  if (dialog.exec() != QDialog::Accepted || !display_) return;
  // The visualiser starts again with the new frame rate and drawing settings
  // (between two rendered blocks, see ReloadSkin).
  OutputLockGuard lock;
  display_->StopVisualiser();
  display_->StartVisualiser();
}

void TMain::ShowMXDRVConfig() {
  TMXDRVConfigDialog dialog(host_, SettingsFilePath(), this);
  dialog.exec();
}

void TMain::ShowSetup() {
  TSetupDialog dialog(host_, SettingsFilePath(), this);
  if (dialog.exec() == QDialog::Accepted) {
    // The catalog folder may have changed; the loop maximum is clamped and redrawn.
    session_->Catalog().Init(MainINI.SystemConfig.CatalogFilePath);
    session_->Catalog().LoadIndex();
    Player().ChangeLoopMax(0);
    // The language chosen: menus and messages at once, windows from their next opening.
    ApplyTextLanguageSetting(MainINI.SystemConfig.Language);
    ApplyProgramLanguage();
  }
  FileList().RefreshList();
  show();
}

}  // namespace hibiki::app

namespace hibiki::app {

void TMain::OpenConverterWindow() {
  if (!converter_) {
    TConvertHost host;
    host.Flags = &Flags();
    host.SetRunState = [this](bool running) {
      // A run is a modal state of the whole program: the main window hidden, the
      // visualiser reset and the redraw stopped.
      if (running) {
        hide();
        ResetVisual();
        if (rewriteTimer_ != nullptr) rewriteTimer_->stop();
      } else {
        show();
        if (rewriteTimer_ != nullptr) rewriteTimer_->start();
      }
    };
    host.StartSong = [this](const std::string& path, std::string& reason) {
      return session_->Control().PlayFile(path, reason);
    };
    host.StoreLoudness = [this](const std::string& path, const std::string& title,
                                const std::optional<TLoudness>& loudness, int32_t volume) {
      session_->SongGains().StoreRendered(path, title, loudness, volume, true);
    };
    host.TestPlay = [this](const std::string& path) { FileList().OpenPath(path, true); };
    host.IsSong = [](const std::string& path) {
      return TgFileInfo::ClassifyExtension(path) != dmUnknown;
    };
    host.TitleOf = [](const std::string& path) {
      TgFileInfo info;
      info.SetFile(path);
      info.ReadTitles();
      return info.DisplayTitle();
    };
    host.MainRate = MainINI.SystemConfig.DSoundRate;
    TCSkin skin;
    skin.LoadSkin(MainINI.SystemConfig.SKIFilename);
    host.Colours = {skin.EtcGeneral.BG, skin.EtcGeneral.Bright, skin.EtcGeneral.Mask,
                    skin.EtcGrid.BG,    skin.EtcGrid.Text,      skin.EtcGrid.SelectBG};
    host.AutoListPath = ConfigFolder() + "Hibiki.mpp";
    converter_ = std::make_unique<TConvertWindow>(std::move(host));
  }
  converter_->show();
  converter_->raise();
}

bool TMain::ConverterWindowOpen() const { return converter_ && converter_->isVisible(); }

void TMain::Add(const TConvertEntry& entry) {
  if (converter_) converter_->AddSong(entry.Path, entry.Title);
}

}  // namespace hibiki::app
