// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The general setup dialog (command 800): six pages of controls over
// TSetupLogic, which decides what they show and what OK and Cancel store. The
// folder chooser is TFolderDialog, the font chooser the toolkit's.

#include <QDialog>

#include <array>

#include "ui/core/SetupLogic.h"

// Only pointers to these classes appear below, so forward declarations are enough; a source that
// calls into a widget has to include its header.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;

namespace hibiki::app {

class TSetupDialog final : public QDialog {
  Q_OBJECT
 public:
  TSetupDialog(IUiHost& host, const std::string& settingsFile, QWidget* parent);
  ~TSetupDialog() override;

  TSetupValues Values() const;
  void SetValues(const TSetupValues& values);
  QTabWidget* Pages() const { return pages_; }

  void accept() override;
  void reject() override;

 protected:
  // Sees events only of objects on which this dialog was installed as a filter; returning true
  // keeps an event from its target.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* GeneralPage();
  QWidget* OtherPage();
  QWidget* PlayPage();
  QWidget* FolderPage();
  QWidget* SampleFolderPage();
  QWidget* SpcPage();
  // Takes the pointer by reference so that the row can set the caller's field, such as one of the
  // QLineEdit members.
  QWidget* FolderRow(QLineEdit*& edit, const char* chooserTitle, bool enabled, QWidget* parent);
  void RefreshFolderList();
  void RefreshVolumeLabels();
  void AddSampleFolder();
  void ChooseListFont();
  void ChooseTitleFont();
  void ShowHelp();

  IUiHost& host_;
  TSetupLogic logic_;
  TSetupValues values_;  // what the controls do not hold themselves
  TSampleFolderList folders_;
  QTabWidget* pages_;
  QCheckBox* splash_ = nullptr;
  QComboBox* language_ = nullptr;  // the program's texts: auto, Japanese, English
  QComboBox* bufferSize_ = nullptr;
  QLineEdit* serviceUrl_ = nullptr;
  QComboBox* delay_ = nullptr;
  QComboBox* priority_ = nullptr;
  QComboBox* output_ = nullptr;  // the streaming device's output
  QCheckBox* useEsc_ = nullptr;
  QCheckBox* ank_ = nullptr;
  QLineEdit* titleFont_ = nullptr;
  QLineEdit* loop_ = nullptr;
  QCheckBox* dllProgress_ = nullptr;
  QCheckBox* normalize_ = nullptr;
  QCheckBox* fm55k_ = nullptr;
  QCheckBox* interpolation_ = nullptr;
  QCheckBox* loadInitAdpcm_ = nullptr;
  std::array<QSlider*, 5> volumes_{};
  std::array<QLabel*, 5> volumeLabels_{};
  QCheckBox* pps_ = nullptr;
  QCheckBox* ssgRhythm_ = nullptr;
  QCheckBox* pmd86_ = nullptr;
  QCheckBox* ppz8_ = nullptr;
  QLineEdit* startFolder_ = nullptr;
  QLineEdit* catalogFolder_ = nullptr;
  QLineEdit* waveLocal_ = nullptr;
  QCheckBox* waveEqual_ = nullptr;
  QLineEdit* waveNetwork_ = nullptr;
  QLineEdit* defFolder_ = nullptr;
  QLineEdit* ym2608_ = nullptr;
  QListWidget* sampleList_ = nullptr;
  QPushButton* deleteFolder_ = nullptr;
  QPushButton* upFolder_ = nullptr;
  QPushButton* downFolder_ = nullptr;
  QComboBox* spcInt_ = nullptr;
  QComboBox* dspPitch_ = nullptr;
  QLineEdit* songLength_ = nullptr;
  QLineEdit* fadeLength_ = nullptr;
  QCheckBox* id666_ = nullptr;
  std::array<QCheckBox*, 5> dspOptions_{};
  QLabel* status_ = nullptr;
};

}  // namespace hibiki::app
