// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The visual effect setup dialog (command 805): four pages of controls over
// TVisSetupLogic, which decides what they show and what OK and Cancel store.

#include <QDialog>

#include <random>

#include "ui/core/VisSetupLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTabWidget;

namespace hibiki::app {

class TVisSetupDialog final : public QDialog {
  Q_OBJECT
 public:
  TVisSetupDialog(IUiHost& host, const std::string& settingsFile, QWidget* parent);

  // The controls' values as they stand (tests).
  TVisSetupValues Values() const;
  void SetValues(const TVisSetupValues& values);
  QTabWidget* Pages() const { return pages_; }
  QString MorphText() const;
  QString ColourText() const;

  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RefreshSonar();
  void ChooseBaseColour();

  IUiHost& host_;
  TVisSetupLogic logic_;
  uint32_t colour_ = 0;  // the sonar base colour being edited
  std::mt19937 random_{std::random_device{}()};
  QTabWidget* pages_;
  QCheckBox* alreadyRefresh_;
  QCheckBox* effectUse_;
  QCheckBox* gradEnabled_;
  QComboBox* frames_;
  QComboBox* fft_;
  QCheckBox* useFadeout_;
  QCheckBox* draw9to16_;
  QCheckBox* realKeys_;
  QCheckBox* waveAntialias_;
  QCheckBox* waveZero_;
  QCheckBox* barDouble_;
  QCheckBox* lineAntialias_;
  QCheckBox* sonarAntialias_;
  QLabel* colourLabel_;
  QLabel* swatch_;
  QLabel* morphLabel_;
  QSlider* morph_;
  QLabel* strip_;
};

}  // namespace hibiki::app
