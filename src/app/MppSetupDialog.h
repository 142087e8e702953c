// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "SetMPP": the settings of the conversion list, with the MP3 encoder's page.
// "保存" reads the fields back by the core's rules (and refuses MP3 at 96 kHz),
// "破棄" leaves them, "初期化" shows the defaults.

#include <QDialog>

#include "convert/MppSetting.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace hibiki {
class Tmp3enc;
}  // namespace hibiki

namespace hibiki::app {

class TMppSetupDialog final : public QDialog {
  Q_OBJECT
 public:
  TMppSetupDialog(const TMPPSetting& settings, const Tmp3enc& mp3, QWidget* parent);
  const TMPPSetting& Settings() const { return settings_; }
  // Replaces the message boxes (tests).
  std::function<void(const std::string&)> showMessage;
  std::function<bool(const std::string&)> askConfirm;
  // "保存": false (the dialog stays) when the choice is refused.
  bool Store();

 private:
  void Show(const TMPPSetting& s);
  void FormatChosen(int format);
  void Message(const std::string& text);

  TMPPSetting settings_;
  const Tmp3enc& mp3_;
  QLineEdit* volume_ = nullptr;
  QLineEdit* loops_ = nullptr;
  QCheckBox* fade_ = nullptr;
  QCheckBox* dsp_ = nullptr;
  QCheckBox* stems_ = nullptr;
  QLineEdit* head_ = nullptr;
  QLineEdit* tail_ = nullptr;
  QComboBox* rate_ = nullptr;
  QComboBox* format_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QComboBox* bitRate_ = nullptr;
  QComboBox* processors_ = nullptr;
  QComboBox* mode_ = nullptr;
  QComboBox* threadLevel_ = nullptr;
  QCheckBox* lowPass_ = nullptr;
  QCheckBox* psycho_ = nullptr;
  QCheckBox* vbr_ = nullptr;
  QComboBox* vbrQuality_ = nullptr;
  QCheckBox* vbrRange_ = nullptr;
  QComboBox* vbrLow_ = nullptr;
  QComboBox* vbrHigh_ = nullptr;
};

}  // namespace hibiki::app
