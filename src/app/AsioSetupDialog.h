// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The low-latency output settings window: driver, output channels and latency
// buffer, over the dialog logic of the core.

#include <QDialog>

#include "ui/core/AsioSetDlgLogic.h"
#include "util/UiHost.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace hibiki::app {

class TAsioSetupDialog final : public QDialog {
  Q_OBJECT
 public:
  // Its questions and warnings go through host's message boxes.
  TAsioSetupDialog(TOutASIO& asio, IUiHost& host, QWidget* parent);

 private:
  void Fill();

  IUiHost& host_;
  TAsioSetDlgLogic logic_;
  QComboBox* driver_;
  QComboBox* left_;
  QComboBox* right_;
  QSlider* latency_;
  QLabel* latencyLabel_;
  QPlainTextEdit* report_;
  QPushButton* ok_;
  bool filling_ = false;
};

// Shows the window modally; true when OK stored the settings.
bool ShowAsioSetup(TOutASIO& asio, IUiHost& host, QWidget* parent);

}  // namespace hibiki::app
