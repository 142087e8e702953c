// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key setup window: a working copy of the command table edited row by row,
// applied to the live table by "適用" or "OK".

#include <QDialog>

#include "ui/core/CommandTable.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace hibiki::app {

class TKeySetupDialog final : public QDialog {
  Q_OBJECT
 public:
  TKeySetupDialog(TKeyDef& live, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // While capturing, every key pressed anywhere in the program reaches the capture
  // (the key list and the combo box would take letters and digits for themselves).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillRow(int row);
  void ShowSelected();
  void StoreFromControls();
  void Apply();
  void StartCapture();
  void EndCapture();
  // True when the key ended the capture.
  bool CaptureKey(const QKeyEvent& event);

  TKeyDef& live_;
  TKeyDef work_;
  QTableWidget* grid_;
  QGroupBox* group_;
  QLabel* identifier_;
  QLabel* description_;
  QComboBox* key_;
  QCheckBox* shift_;
  QCheckBox* ctrl_;
  QCheckBox* alt_;
  QPushButton* apply_;
  bool updating_ = false;
  bool capturing_ = false;
};

}  // namespace hibiki::app
