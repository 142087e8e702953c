// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MDX driver settings window (command 712): the settings of both MDX
// drivers over TMXDRVConfig, which fills the controls and checks and stores
// them on OK. Cancel stores nothing.

#include <QDialog>

#include <functional>

#include "ui/core/MXDRVConfig.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace hibiki {
class IUiHost;
}  // namespace hibiki

namespace hibiki::app {

class TMXDRVConfigDialog final : public QDialog {
  Q_OBJECT
 public:
  // Asks for a folder: the caption and the folder to start at; empty when
  // the user cancelled.
  using FolderChooser = std::function<QString(const QString& caption, const QString& start)>;

  // Opening saves the settings file (when a name is given) and fills the
  // controls; warnings go through host's message box.
  TMXDRVConfigDialog(IUiHost& host, const std::string& settingsFile, QWidget* parent);

  TMXDRVConfigFields Fields() const;
  void SetFields(const TMXDRVConfigFields& fields);
  // The PDX folder button asks this instead of the folder dialog.
  void SetFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

  QLineEdit* MarcuryVolume() const { return marcuryVolume_; }
  QComboBox* AdpcmSrcMode() const { return adpcmSrcMode_; }
  QCheckBox* MXDRVgEnabled() const { return enabled_; }
  QCheckBox* UsePCM8() const { return usePCM8_; }
  QLineEdit* MdxBufMax() const { return mdxBufMax_; }
  QLineEdit* PdxBufMax() const { return pdxBufMax_; }
  QLineEdit* PdxPath() const { return pdxPath_; }
  QPushButton* PdxPathButton() const { return pdxPathBtn_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  void accept() override;

 private:
  void ChoosePdxFolder();

  IUiHost& host_;
  FolderChooser chooseFolder_;
  QLineEdit* marcuryVolume_;
  QComboBox* adpcmSrcMode_;
  QCheckBox* enabled_;
  QCheckBox* usePCM8_;
  QLineEdit* mdxBufMax_;
  QLineEdit* pdxBufMax_;
  QLineEdit* pdxPath_;
  QPushButton* pdxPathBtn_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace hibiki::app
